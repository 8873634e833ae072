/*
 * Supplies the drawing pieces GlText and GlUi have in common, all built around the TextVertex
 * layout. At set-up a caller turns its font atlas into a texture and makes a vertex array whose
 * attribute slots match the vertex shader's locations. On each draw it calls BeginScreenOverlay
 * first, then binds its own shader, texture and vertices. The functions work on GL's current
 * bindings and keep nothing themselves, so the caller owns and deletes the names they return.
 */
#include "platform/window/GlScreenQuads.h"

#include "platform/render/TextGeometry.h"

#include <cstddef>

namespace Platform {
namespace {

// Records the buffer bound to GL_ARRAY_BUFFER into the bound vertex array, so both must be bound
// before the call. `offset` is a byte offset into that buffer, passed as a pointer because GL's
// signature asks for one.
void Attribute(GLuint index, GLint components, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                          reinterpret_cast<const void*>(offset));
}

}  // namespace

// Maps pixels to clip space: on an 800 x 600 screen (0, 0) becomes (-1, 1), (400, 150) becomes (0,
// 0.5) and (800, 600) becomes (1, -1). It has no #version line because GlShader puts one in front.
const char* const ScreenQuadVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                       0.0, 1.0);
}
)";

// With `mipmaps` the texture needs its full chain of levels, or GL treats it as incomplete and
// does not sample its picture. Magnification has no mipmap mode, so that filter is the same either
// way.
void SetScreenTextureFilter(bool mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLuint UploadAtlasTexture(const FontAtlas& atlas) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are one byte a pixel and tightly packed. Under GL's default alignment of 4, a 5 pixel
    // wide row would be read as 8 bytes and the picture would skew. The default is put back
    // afterwards, as the setting is global to the context.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, atlas.Pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glGenerateMipmap(GL_TEXTURE_2D);
    SetScreenTextureFilter(true);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

void MakeScreenQuadArray(GLuint& array, GLuint& buffer) {
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The slots 0, 1 and 2 are the locations declared in ScreenQuadVertexShader; change the two
    // together.
    Attribute(0, 2, offsetof(TextVertex, position));
    Attribute(1, 2, offsetof(TextVertex, uv));
    Attribute(2, 4, offsetof(TextVertex, color));
    glBindVertexArray(0);
}

// Blending is the one piece of this state that GlText::Draw and GlUi::Draw switch off again when
// they finish; the depth, cull and stencil tests stay off after them. With culling off, the
// winding that the vertex shader's y flip reverses does not matter.
void BeginScreenOverlay(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace Platform
