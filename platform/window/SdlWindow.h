#pragma once

#include "platform/maths/Maths.h"
#include "platform/window/GlShader.h"
#include "platform/window/WindowOptions.h"

#include <SDL.h>

namespace Platform {

// SDL's video, one window and its GL context, current on this thread for the
// window's life: OpenGL 3.3 core, or OpenGL ES 3.0 where the desktop profile is
// not to be had (or SKYHOIST_GL=es asks for it). Throws std::runtime_error,
// with SDL's reason, when neither can be made.
class SdlWindow {
public:
    explicit SdlWindow(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    GlDialect Dialect() const { return _dialect; }
    // The size pointer positions are measured in.
    Vec2 SizeInPoints() const;
    // The framebuffer's pixels: larger than the points on a high-DPI screen.
    glm::ivec2 DrawableSize() const;
    void Present() const { SDL_GL_SwapWindow(_window); }

private:
    bool TryContext(GlDialect dialect, const WindowOptions& options);

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    GlDialect _dialect = GlDialect::Desktop33;
};

}  // namespace Platform
