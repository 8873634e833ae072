#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

class Scene;

// Draws `scene` as it stands into an offscreen framebuffer of `width` x
// `height` pixels and reads it back: RGBA, 8 bits a channel, top row first.
// Needs no window system: with no SDL_VIDEODRIVER set it uses SDL's offscreen
// driver (EGL on Mesa's software GL). Throws std::runtime_error if no GL
// context can be made. With `frameOverlay` the frame-time overlay is drawn
// over it, with the figures of the engine's last frame and of this drawing.
std::vector<std::uint8_t> DrawOffscreen(const Scene& scene, int width, int height,
                                        bool frameOverlay = false);

}  // namespace Platform
