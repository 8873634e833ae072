#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Runner {

// The longest run the command line allows; a script's frames stay inside it.
inline constexpr int MaxFrames = 100'000'000;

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
    std::filesystem::path generatePositionsIn;  // a level file to write positions into
    std::string spawner;                        // the spawner's object path in that file
};

}  // namespace Runner
