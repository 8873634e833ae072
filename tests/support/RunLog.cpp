/*
 * Splits a log of one JSON value per line, picks payloads or frame numbers out of it by channel,
 * and finds an object in a dump by its path; single lookups that match nothing give JSON null.
 */
#include "tests/support/RunLog.h"

#include <sstream>

namespace Testing {

std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream stream{text};
    for (std::string line; std::getline(stream, line);) {
        // Throws on a line that is not JSON, a blank one included; a newline ending the text adds
        // no extra line.
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

std::vector<nlohmann::json> PayloadsOf(const std::vector<nlohmann::json>& log,
                                       const std::string& channel) {
    std::vector<nlohmann::json> payloads;
    for (const auto& line : log) {
        // Indexing a const value cannot add a missing key, so each line must already have a
        // channel.
        if (line["channel"] == channel) {
            payloads.push_back(line["payload"]);
        }
    }
    return payloads;
}

std::vector<int> FramesOf(const std::vector<nlohmann::json>& log, const std::string& channel) {
    std::vector<int> frames;
    for (const auto& line : log) {
        if (line["channel"] == channel) {
            frames.push_back(line["frame"].get<int>());
        }
    }
    return frames;
}

nlohmann::json PayloadAt(const std::vector<nlohmann::json>& log, const std::string& channel,
                         int frame) {
    for (const auto& line : log) {
        if (line["frame"] == frame && line["channel"] == channel) {
            return line["payload"];
        }
    }
    // A matching line whose payload is itself null looks the same to the caller as no match.
    return nullptr;
}

nlohmann::json ObjectAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& object : dump["objects"]) {
        if (object["path"] == path) {
            return object;
        }
    }
    return nullptr;
}

bool HasObject(const nlohmann::json& dump, const std::string& path) {
    return !ObjectAt(dump, path).is_null();
}

}  // namespace Testing
