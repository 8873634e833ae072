/*
 * Starts SDL's video and makes a window with a GL context, trying desktop GL first and GL ES
 * second. Each try sets the context attributes and then creates a fresh window, because SDL
 * applies them when the window is made. A failed try takes its window down again, so the next
 * starts clean. The dialect that worked is kept for choosing the shaders' header.
 */
#include "platform/window/SdlWindow.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform {

SdlWindow::SdlWindow(const WindowOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error{std::string{"window: SDL cannot start its video ("} +
                                 SDL_GetError() +
                                 "); with no display, set SDL_VIDEODRIVER=offscreen"};
    }
    const char* wanted = std::getenv("SKYHOIST_GL");
    const bool esOnly = wanted && std::string_view{wanted} == "es";
    // When only ES is asked for, the short circuit skips the desktop try. Otherwise ES is tried
    // only once desktop GL has failed, and the body runs only when no try succeeded.
    if ((esOnly || !TryContext(GlDialect::Desktop33, options)) &&
        !TryContext(GlDialect::Es30, options)) {
        // Copied before the clean-up, since SDL keeps one current message that later calls may
        // replace. It is the reason of the ES try, the last one made.
        const std::string reason = SDL_GetError();
        // The destructor does not run after a throw from here, so the video is stopped by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error{"window: cannot make an OpenGL 3.3 or OpenGL ES 3.0 context (" +
                                 reason + "); is Mesa's libgl1-mesa-dri installed?"};
    }
    SDL_GL_SetSwapInterval(1);  // vsync where there is a screen to sync to
}

SdlWindow::~SdlWindow() {
    // The context goes before the window it was made for, and both before SDL itself.
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    // All of SDL, not the video alone: its GL library and EGL display go too.
    SDL_Quit();
}

// Returns true with _window, _context and _dialect all set, or false with _window and _context
// null. SDL makes a new context current, so GL calls can follow at once.
bool SdlWindow::TryContext(GlDialect dialect, const WindowOptions& options) {
    const bool es = dialect == GlDialect::Es30;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    // Together with the major version above, this asks for 3.0 on ES and 3.3 on desktop.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // for the shadows
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    _window = SDL_CreateWindow("Skyhoist", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!_window) {
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
        return false;
    }
    _dialect = dialect;
    return true;
}

// Both sizes are held to at least 1, so code that divides by them, for an aspect ratio say, does
// not meet a zero.
Vec2 SdlWindow::SizeInPoints() const {
    int width = 1;
    int height = 1;
    SDL_GetWindowSize(_window, &width, &height);
    return {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

glm::ivec2 SdlWindow::DrawableSize() const {
    glm::ivec2 size{1, 1};
    SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    return glm::max(size, glm::ivec2{1, 1});
}

}  // namespace Platform
