#include "platform/window/GlUi.h"

#include "platform/render/UiDrawListBuilder.h"

#include <cstddef>

namespace Platform {
namespace {

// Positions arrive in pixels from the top-left; GL's clip space runs bottom up.
constexpr const char* UiVertexShader = R"(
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

// The atlas holds coverage, which scales the colour's alpha; a sprite is tinted.
constexpr const char* UiFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uSprite;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = mix(vec4(vColor.rgb, vColor.a * texel.r), vColor * texel, uSprite);
}
)";

void Attribute(GLuint index, GLint components, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                          reinterpret_cast<const void*>(offset));
}

void Filter(bool mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GlUi::GlUi(GlDialect dialect) : _shader(dialect, "ui", UiVertexShader, UiFragmentShader) {
    glGenTextures(1, &_atlasTexture);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _atlas.Width(), _atlas.Height(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, _atlas.Pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Mip levels keep text drawn well below the baked size from shimmering.
    glGenerateMipmap(GL_TEXTURE_2D);
    Filter(true);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenVertexArrays(1, &_array);
    glBindVertexArray(_array);
    glGenBuffers(1, &_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    Attribute(0, 2, offsetof(TextVertex, position));
    Attribute(1, 2, offsetof(TextVertex, uv));
    Attribute(2, 4, offsetof(TextVertex, color));
    glBindVertexArray(0);
}

GlUi::~GlUi() {
    for (const auto& [key, entry] : _sprites) {
        glDeleteTextures(1, &entry.texture);
    }
    glDeleteBuffers(1, &_buffer);
    glDeleteVertexArrays(1, &_array);
    glDeleteTextures(1, &_atlasTexture);
}

void GlUi::Draw(const Scene& scene, int width, int height) {
    UiDrawListBuilder::Build(scene, {static_cast<float>(width), static_cast<float>(height)}, _list);
    Draw(_list, width, height);
}

GLuint GlUi::Upload(const Sprite& sprite) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite.Width(), sprite.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, sprite.Pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    Filter(true);
    return texture;
}

GLuint GlUi::TextureFor(const UiDrawList& list, const Sprite* sprite) {
    SpriteTexture& entry = _sprites[sprite];
    if (entry.texture != 0 && !entry.sprite.expired()) {
        return entry.texture;
    }
    for (const UiDrawItem& item : list.items) {
        if (item.sprite.get() == sprite) {
            if (entry.texture != 0) {
                glDeleteTextures(1, &entry.texture);
            }
            entry.sprite = item.sprite;
            entry.texture = Upload(*sprite);
            break;
        }
    }
    return entry.texture;
}

void GlUi::Draw(const UiDrawList& list, int width, int height) {
    _geometry.Build(list, _atlas);
    const std::vector<TextVertex>& vertices = _geometry.Vertices();
    if (vertices.empty() || width <= 0 || height <= 0) {
        return;
    }
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    _shader.Use();
    glUniform2f(_shader.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(_shader.Uniform("uTexture"), 0);
    const GLint spriteMode = _shader.Uniform("uSprite");
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_array);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TextVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    for (const UiBatch& batch : _geometry.Batches()) {
        if (batch.count == 0) {
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, batch.sprite ? TextureFor(list, batch.sprite) : _atlasTexture);
        glUniform1f(spriteMode, batch.sprite ? 1.0f : 0.0f);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first),
                     static_cast<GLsizei>(batch.count));
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
}

}  // namespace Platform
