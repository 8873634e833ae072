#pragma once

#include "platform/render/FontAtlas.h"
#include "platform/render/TextGeometry.h"
#include "platform/render/TextList.h"
#include "platform/window/GlShader.h"

#include <epoxy/gl.h>

namespace Platform {

// Draws a TextList over whatever the framebuffer holds: alpha-blended, no depth
// test, after GlRenderer::Draw. Uploads the atlas once; `atlas` must outlive
// this, and a GL context must be current for its whole life.
class GlText {
public:
    GlText(GlDialect dialect, const FontAtlas& atlas);
    ~GlText();
    GlText(const GlText&) = delete;
    GlText& operator=(const GlText&) = delete;

    // `width` x `height` are the framebuffer's pixels, which the list is in.
    void Draw(const TextList& list, int width, int height);

private:
    const FontAtlas& _atlas;
    GlShader _shader;
    TextGeometry _geometry;
    GLuint _texture = 0;
    GLuint _array = 0;
    GLuint _buffer = 0;
};

}  // namespace Platform
