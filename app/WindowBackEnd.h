#pragma once

#include <cstdint>
#include <vector>

namespace Platform {
class Engine;
class InputSource;
class Scene;
}  // namespace Platform

namespace Runner {

// What the runner needs of a window, handed in by the skyhoist executable so
// that the runner library, and the tests that drive it, link no GL. Each
// throws std::runtime_error, one line, when it cannot open its window or GL.
struct WindowBackEnd {
    // Plays the engine's scene in a window until the window is closed; with a
    // `pointer` source, it moves the pointer in place of the mouse and touch.
    void (*play)(Platform::Engine& engine, Platform::InputSource* pointer) = nullptr;
    // The scene as it stands, drawn offscreen at width x height pixels: RGBA,
    // top row first; with `frameOverlay`, the frame-time overlay over it.
    std::vector<std::uint8_t> (*drawOffscreen)(const Platform::Scene& scene, int width, int height,
                                               bool frameOverlay) = nullptr;
};

}  // namespace Runner
