#pragma once

#include "tests/support/RunLog.h"
#include "tests/support/RunSkyhoist.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace Testing {

// Plays the shipped game headless through the runner and reads back its event log
// and end-of-run dump.
class RunnerRun : public ::testing::Test {
protected:
    TempFolder folder;

    // With the input script given as text.
    RunResult Play(int frames, const std::string& script, int seed = 7,
                   const std::string& extraOptions = "") {
        return PlayScript(frames, folder.Write("input.txt", script), seed, extraOptions);
    }

    // With a committed input script, and optionally only one level of the game.
    RunResult PlayScript(int frames, const std::filesystem::path& script, int seed = 7,
                         const std::string& extraOptions = "") {
        return RunSkyhoist("--headless --seed " + std::to_string(seed) + " --frames " +
                           std::to_string(frames) + " --input " + script.string() +
                           " --event-log " + (folder.Path() / "events.jsonl").string() +
                           " --dump " + (folder.Path() / "dump.json").string() + " " +
                           extraOptions);
    }

    // With the autoplay pilot at the pointer.
    RunResult PlayAutoplay(int frames, int seed = 7, const std::string& extraOptions = "") {
        return RunSkyhoist("--headless --autoplay --seed " + std::to_string(seed) + " --frames " +
                           std::to_string(frames) + " --event-log " +
                           (folder.Path() / "events.jsonl").string() + " --dump " +
                           (folder.Path() / "dump.json").string() + " " + extraOptions);
    }

    std::vector<nlohmann::json> Events() const { return JsonLines(folder.Read("events.jsonl")); }
    nlohmann::json Dump() const { return nlohmann::json::parse(folder.Read("dump.json")); }
};

// A committed test level or input script.
inline std::filesystem::path PlayFile(const std::string& name) {
    return std::filesystem::path{SKYHOIST_PLAYS} / name;
}

// The option that plays only this level: a test level, or one shipped under assets/levels.
inline std::string OnlyLevel(const std::filesystem::path& level) {
    return "--level " + level.string();
}

}  // namespace Testing
