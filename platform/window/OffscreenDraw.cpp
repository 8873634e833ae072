#include "platform/window/OffscreenDraw.h"

#include "platform/render/DrawListBuilder.h"
#include "platform/window/GlRenderer.h"
#include "platform/window/SdlWindow.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace Platform {
namespace {

// A colour, depth and stencil framebuffer of its own, bound while it lives, so the
// picture's size does not depend on the hidden window's.
class Framebuffer {
public:
    Framebuffer(int width, int height) {
        glGenFramebuffers(1, &_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glGenRenderbuffers(2, _buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, _buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  _buffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, _buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  _buffers[1]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Release();
            throw std::runtime_error{"window: the GL driver refuses an offscreen picture of " +
                                     std::to_string(width) + "x" + std::to_string(height) +
                                     " pixels"};
        }
    }
    ~Framebuffer() { Release(); }
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

private:
    void Release() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(2, _buffers);
        glDeleteFramebuffers(1, &_framebuffer);
    }

    GLuint _framebuffer = 0;
    GLuint _buffers[2] = {0, 0};
};

}  // namespace

std::vector<std::uint8_t> DrawOffscreen(const Scene& scene, int width, int height) {
    // Set here, before SDL starts, unless the caller chose a driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SdlWindow window{{64, 64, true}};
    GlRenderer renderer{window.Dialect()};
    const Framebuffer framebuffer{width, height};
    DrawListBuilder builder;
    DrawList list;
    builder.Build(scene, {static_cast<float>(width), static_cast<float>(height)}, list);
    renderer.Draw(list, builder.Meshes(), width, height);

    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom up; pictures run top down.
    std::vector<std::uint8_t> row(rowBytes);
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(height) - 1; top < bottom;
         ++top, --bottom) {
        std::memcpy(row.data(), &pixels[top * rowBytes], rowBytes);
        std::memcpy(&pixels[top * rowBytes], &pixels[bottom * rowBytes], rowBytes);
        std::memcpy(&pixels[bottom * rowBytes], row.data(), rowBytes);
    }
    // Blending leaves translucent alpha behind; the picture itself is opaque.
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4) {
        pixels[alpha] = 255;
    }
    return pixels;
}

}  // namespace Platform
