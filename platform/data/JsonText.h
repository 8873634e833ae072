#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Platform {

// Parses the text of a data file. Besides malformed JSON (reported with its line and
// column) it refuses a key given twice in one object and absurdly deep nesting.
// Throws DataError naming `file`.
nlohmann::json ParseJson(std::string_view text, std::string_view file);

// A value as compact JSON for messages, cut to about 60 characters.
std::string Brief(const nlohmann::json& value);

// The shortest text that reads back as the same float: 0.1f gives "0.1", 1e5f "100000".
std::string ShortestText(float value);

}  // namespace Platform
