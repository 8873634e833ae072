#pragma once

#include "platform/animation/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace Platform {

// Reads the JSON of one clip file (format: docs/level-format.md, "Animation clips") into
// a clip named `defaultName` unless the file names it. Throws DataError, one line naming
// `file` and, for a bad key, the bone and the key.
ClipPtr ReadClipFile(const nlohmann::json& document, std::string_view file,
                     std::string_view defaultName);

}  // namespace Platform
