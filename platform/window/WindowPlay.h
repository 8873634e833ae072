#pragma once

#include "platform/window/WindowOptions.h"

namespace Platform {

class Engine;

// Plays the engine's scene in a window until the window is closed: one game
// frame of 1/60 s per drawn frame, at most 60 of them a second (vsync, or a
// wait where there is none). The window's input feeds the engine for the
// duration. Throws std::runtime_error if the window or its GL cannot be made.
void PlayInWindow(Engine& engine, const WindowOptions& options = {});

}  // namespace Platform
