#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Runner {

// The longest run the command line allows; a script's frames stay inside it.
inline constexpr int MaxFrames = 100'000'000;
// The most levels one run may play to their end.
inline constexpr int MaxLevels = 10'000'000;
// A level still on after this many frames (ten minutes of play) has stalled.
inline constexpr int DefaultMaxLevelFrames = 36'000;

// What the command line asked for.
struct RunnerOptions {
    std::filesystem::path scene;  // empty: the game's own scene
    std::filesystem::path level;  // empty: the scene's own level list
    bool headless = false;
    int frames = 600;
    std::optional<std::uint32_t> seed;
    std::filesystem::path input;       // empty: no scripted input
    std::string eventLog;              // empty: none; "-": standard output
    std::filesystem::path dump;        // empty: none
    std::filesystem::path screenshot;  // empty: none; a PNG of the last frame
    bool frameOverlay = false;         // the screenshot shows the frame-time overlay
    bool debugShapes = false;          // the designers' shapes show from the first frame
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool listComponents = false;
    bool autoplay = false;          // the pilot plays, through the pointer
    std::string pilot = "winning";  // its style: winning, careless or mixed
    int levels = 0;                 // stop once this many levels have ended; 0: no limit
    int maxLevelFrames = DefaultMaxLevelFrames;
    std::filesystem::path levelReport;          // empty: none; a JSON line per level ended
    std::filesystem::path generatePositionsIn;  // a level file to write positions into
    std::string spawner;                        // the spawner's object path in that file
};

}  // namespace Runner
