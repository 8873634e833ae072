#pragma once

#include "platform/window/GlShader.h"
#include "platform/window/SdlWindow.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace Platform {

// A GL context that needs no window system, and a colour, depth and stencil
// framebuffer of `width` x `height` pixels of its own, bound while it lives, so
// a picture's size does not depend on the hidden window's. With no
// SDL_VIDEODRIVER set it uses SDL's offscreen driver (EGL on Mesa's software
// GL). Throws std::runtime_error if no context or framebuffer can be made.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    GlDialect Dialect() const { return _window.Dialect(); }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Waits until the GL has drawn everything asked of it.
    void Finish() const { glFinish(); }
    // The picture: RGBA, 8 bits a channel, top row first.
    std::vector<std::uint8_t> ReadPixels() const;

private:
    // Chooses the offscreen driver before SDL starts, unless the caller chose one.
    struct DriverChoice {
        DriverChoice();
    };

    void Release();

    DriverChoice _driver;
    SdlWindow _window;
    int _width;
    int _height;
    GLuint _framebuffer = 0;
    GLuint _buffers[2] = {0, 0};
};

}  // namespace Platform
