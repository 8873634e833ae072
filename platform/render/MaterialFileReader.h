#pragma once

#include "platform/render/Material.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace Platform {

// Reads the JSON of one material file (format: docs/level-format.md, "Materials") into a
// material called `name`. Throws DataError, one line naming `file`, the key and what it
// expected.
MaterialPtr ReadMaterialFile(const nlohmann::json& document, std::string_view file,
                             std::string_view name);

}  // namespace Platform
