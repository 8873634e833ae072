/*
 * Draws a scene's interface in one pass over a shared vertex buffer, switching texture between
 * batches. UiDrawListBuilder turns the scene into a list, UiGeometry turns the list into vertices
 * and batches, and each batch samples either the font atlas or a sprite's texture. Sprite textures
 * are cached by the sprite's address, with a weak pointer beside each to tell whether that sprite
 * still lives.
 */
#include "platform/window/GlUi.h"

#include "platform/render/UiDrawListBuilder.h"
#include "platform/window/GlScreenQuads.h"

namespace Platform {
namespace {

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

}  // namespace

GlUi::GlUi(GlDialect dialect) : _shader(dialect, "ui", ScreenQuadVertexShader, UiFragmentShader) {
    _atlasTexture = UploadAtlasTexture(_atlas);
    MakeScreenQuadArray(_array, _buffer);
}

GlUi::~GlUi() {
    for (const auto& [key, entry] : _sprites) {
        glDeleteTextures(1, &entry.texture);
    }
    glDeleteBuffers(1, &_buffer);
    glDeleteVertexArrays(1, &_array);
    glDeleteTextures(1, &_atlasTexture);
}

// Builds into _list, which is what LastList returns. The other overload leaves _list alone, so a
// list built elsewhere does not show up there.
void GlUi::Draw(const Scene& scene, int width, int height) {
    UiDrawListBuilder::Build(scene, {static_cast<float>(width), static_cast<float>(height)}, _list);
    Draw(_list, width, height);
}

// Needs no change of unpack alignment: RGBA rows are a multiple of 4 bytes at any width. The new
// texture stays bound to the active unit, and the caller owns it.
GLuint GlUi::Upload(const Sprite& sprite) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite.Width(), sprite.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, sprite.Pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    SetScreenTextureFilter(true);
    return texture;
}

// Finds or makes the texture for a batch's sprite. The batch holds a bare pointer, so the list is
// searched for the item that shares ownership of the same sprite, from which the weak pointer can
// be taken.
GLuint GlUi::TextureFor(const UiDrawList& list, const Sprite* sprite) {
    // A sprite not met before gets an empty entry here, with texture 0, and so falls through to
    // the upload.
    SpriteTexture& entry = _sprites[sprite];
    // An expired weak pointer means the cached picture belonged to a sprite that is gone, even
    // though the address matches.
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
    BeginScreenOverlay(width, height);

    _shader.Use();
    glUniform2f(_shader.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(_shader.Uniform("uTexture"), 0);
    const GLint spriteMode = _shader.Uniform("uSprite");
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_array);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    // All batches' vertices go up once; each batch then draws its own range, from `first` for
    // `count` vertices. Going through them in order keeps later items on top, as there is no depth
    // test.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TextVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    for (const UiBatch& batch : _geometry.Batches()) {
        if (batch.count == 0) {
            continue;
        }
        // TextureFor may upload and so change the binding, but it runs before this bind, as its
        // argument.
        glBindTexture(GL_TEXTURE_2D, batch.sprite ? TextureFor(list, batch.sprite) : _atlasTexture);
        // At 0 the shader takes the texel's red as coverage: a colour alpha of 0.5 with red 0.5
        // gives 0.25. At 1 it multiplies the colour by the whole texel.
        glUniform1f(spriteMode, batch.sprite ? 1.0f : 0.0f);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first),
                     static_cast<GLsizei>(batch.count));
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
}

}  // namespace Platform
