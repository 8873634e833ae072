#pragma once

#include "platform/render/FontAtlas.h"

#include <epoxy/gl.h>

namespace Platform {

// What the text overlay and the user interface share: triangles in screen
// pixels from the top-left (TextVertex: position, uv, colour), drawn blended
// over the finished picture with no depth test.

// The vertex shader of both; positions arrive in pixels, GL's clip space runs bottom up.
extern const char* const ScreenQuadVertexShader;

// The font atlas as a one-channel texture with mip levels, so text drawn well
// below the baked size does not shimmer.
GLuint UploadAtlasTexture(const FontAtlas& atlas);
// Linear filtering, with mip levels when asked, clamped at the edges, on the bound texture.
void SetScreenTextureFilter(bool mipmaps);
// A vertex array over a new buffer laid out as TextVertex.
void MakeScreenQuadArray(GLuint& array, GLuint& buffer);
// The state every overlay pass draws in, over a `width` x `height` framebuffer.
void BeginScreenOverlay(int width, int height);

}  // namespace Platform
