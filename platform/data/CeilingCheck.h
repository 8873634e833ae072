#pragma once

#include <string_view>

namespace Platform {

struct TemplateNode;

// Throws DataError naming `file` when the tree, placements expanded, holds more components
// counting against a ceiling (see ComponentCeiling.h) than it allows. Hidden objects count
// too: showing them must not break the world. Needs only the components' types, so it runs
// before any field is read.
void CheckCeilings(const TemplateNode& root, std::string_view file);

}  // namespace Platform
