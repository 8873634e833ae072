/*
 * Sets up a GL context behind a small hidden window and a framebuffer of the requested size to
 * draw into. The order of the members matters: DriverChoice sets the environment before SdlWindow
 * starts SDL, and the framebuffer comes last because it needs the context. Drawing and ReadPixels
 * both use whichever framebuffer is bound, which is this one from the constructor on unless a
 * caller binds another.
 */
#include "platform/window/OffscreenTarget.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Platform {

OffscreenTarget::DriverChoice::DriverChoice() {
    // The last argument, 0, leaves a value that is already set as it is.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

OffscreenTarget::OffscreenTarget(int width, int height)
    : _window({64, 64, true}), _width(width), _height(height) {
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glGenRenderbuffers(2, _buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, _buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _buffers[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, _buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              _buffers[1]);
    // A zero-sized attachment also makes the framebuffer incomplete, so a width or height of 0
    // ends here.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // The destructor does not run when the constructor throws, so the GL names are freed here;
        // _window, already built, is still destroyed by the language.
        Release();
        throw std::runtime_error{"window: the GL driver refuses an offscreen picture of " +
                                 std::to_string(width) + "x" + std::to_string(height) + " pixels"};
    }
}

// Runs before the members are destroyed, so the context in _window is still there for the GL
// calls.
OffscreenTarget::~OffscreenTarget() { Release(); }

void OffscreenTarget::Release() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, _buffers);
    glDeleteFramebuffers(1, &_framebuffer);
    _framebuffer = 0;
}

std::vector<std::uint8_t> OffscreenTarget::ReadPixels() const {
    const auto rowBytes = static_cast<std::size_t>(_width) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(_height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom up; pictures run top down.
    std::vector<std::uint8_t> row(rowBytes);
    // Swaps rows from the outside in until the two meet: with 5 rows, 0 and 4 then 1 and 3 change
    // places, and row 2 stays.
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(_height) - 1; top < bottom;
         ++top, --bottom) {
        std::memcpy(row.data(), &pixels[top * rowBytes], rowBytes);
        std::memcpy(&pixels[top * rowBytes], &pixels[bottom * rowBytes], rowBytes);
        std::memcpy(&pixels[bottom * rowBytes], row.data(), rowBytes);
    }
    return pixels;
}

}  // namespace Platform
