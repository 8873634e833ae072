#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace Platform {

// Defines the project's layer names from the JSON of `layers.json`, {"8": "Helicopter"}:
// indices 0 to 31 as strings, each mapped to a name no other layer has, and which layers
// pass through each other: "ignoreCollisions": [["Ragdoll", "Ladder"]]; every other pair
// touches. Checks the whole table before defining any; throws DataError naming `file`.
void DefineLayers(const nlohmann::json& table, std::string_view file);

}  // namespace Platform
