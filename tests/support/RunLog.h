#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Testing {

// One parsed line per line of an event log.
std::vector<nlohmann::json> JsonLines(const std::string& text);

// The payloads the channel was raised with, in the log's order.
std::vector<nlohmann::json> PayloadsOf(const std::vector<nlohmann::json>& log,
                                       const std::string& channel);

// Frames at which the channel was raised, in the log's order.
std::vector<int> FramesOf(const std::vector<nlohmann::json>& log, const std::string& channel);

// The payload of the channel's raise in that frame; null when there was none.
nlohmann::json PayloadAt(const std::vector<nlohmann::json>& log, const std::string& channel,
                         int frame);

// The dump's first object at that path; null when there is none.
nlohmann::json ObjectAt(const nlohmann::json& dump, const std::string& path);

bool HasObject(const nlohmann::json& dump, const std::string& path);

}  // namespace Testing
