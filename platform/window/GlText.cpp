/*
 * Draws a TextList as one batch of triangles, all sampling a single font atlas texture. The
 * constructor compiles the shader, uploads the atlas and makes the vertex array. Each Draw then
 * lays the list out into vertices on the CPU, sends them to the buffer and issues one draw call.
 */
#include "platform/window/GlText.h"

#include "platform/window/GlScreenQuads.h"

namespace Platform {
namespace {

// The atlas holds coverage, which scales the colour's alpha.
constexpr const char* TextFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
)";

}  // namespace

GlText::GlText(GlDialect dialect, const FontAtlas& atlas)
    : _atlas(atlas), _shader(dialect, "text", ScreenQuadVertexShader, TextFragmentShader) {
    _texture = UploadAtlasTexture(atlas);
    MakeScreenQuadArray(_array, _buffer);
}

GlText::~GlText() {
    glDeleteBuffers(1, &_buffer);
    glDeleteVertexArrays(1, &_array);
    glDeleteTextures(1, &_texture);
}

void GlText::Draw(const TextList& list, int width, int height) {
    _geometry.Build(list, _atlas);
    const std::vector<TextVertex>& vertices = _geometry.Vertices();
    // Leaves before any GL state is touched, so a frame without text changes nothing. It also
    // keeps a zero size out of the shader, which divides by uScreen.
    if (vertices.empty() || width <= 0 || height <= 0) {
        return;
    }
    BeginScreenOverlay(width, height);

    _shader.Use();
    // Uniforms go to the program in use, so Use must come first.
    glUniform2f(_shader.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(_shader.Uniform("uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glBindVertexArray(_array);
    // A vertex array does not remember the GL_ARRAY_BUFFER binding itself, so binding _array is
    // not enough for the upload below. The attributes still point at _buffer after glBufferData
    // gives it new storage.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TextVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
}

}  // namespace Platform
