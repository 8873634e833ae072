#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// What one data file may hold: far beyond any level, small enough that a hostile file
// costs bounded time and memory.
constexpr std::size_t MaxDataFileBytes = std::size_t{64} << 20;
constexpr std::size_t MaxJsonValues = 4'000'000;

// Parses the text of a data file in time linear in its size. Besides malformed JSON
// (reported with its line and column) it refuses a key given twice in one object, absurdly
// deep nesting, and a text past the limits above. Throws DataError naming `file`.
nlohmann::json ParseJson(std::string_view text, std::string_view file);

// The refusal of a file past MaxDataFileBytes, for readers that check before reading.
std::string DataFileTooLarge();

// A value as compact JSON for messages, cut to about 60 characters.
std::string Brief(const nlohmann::json& value);

// The shortest text that reads back as the same float: 0.1f gives "0.1", 1e5f "100000".
std::string ShortestText(float value);

}  // namespace Platform
