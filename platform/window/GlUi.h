#pragma once

#include "platform/render/FontAtlas.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/UiGeometry.h"
#include "platform/window/GlShader.h"

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

namespace Platform {

class Scene;

// Draws a scene's user interface over whatever the framebuffer holds, after
// GlRenderer::Draw and before the frame-time overlay: alpha-blended, no depth
// test, in the draw list's order. Bakes its own font atlas; uploads each
// sprite the first time it draws it. A GL context must be current for its
// whole life; throws std::runtime_error if the font cannot be read.
class GlUi {
public:
    explicit GlUi(GlDialect dialect);
    ~GlUi();
    GlUi(const GlUi&) = delete;
    GlUi& operator=(const GlUi&) = delete;

    // Builds the list from the scene and draws it into `width` x `height` pixels.
    void Draw(const Scene& scene, int width, int height);
    // Draws a list built elsewhere.
    void Draw(const UiDrawList& list, int width, int height);

    const UiDrawList& LastList() const { return _list; }

private:
    // A sprite's texture, dropped and made again if its sprite is gone and
    // another took its address.
    struct SpriteTexture {
        std::weak_ptr<const Sprite> sprite;
        GLuint texture = 0;
    };

    GLuint TextureFor(const UiDrawList& list, const Sprite* sprite);
    static GLuint Upload(const Sprite& sprite);

    FontAtlas _atlas;
    GlShader _shader;
    UiDrawList _list;
    UiGeometry _geometry;
    GLuint _atlasTexture = 0;
    GLuint _array = 0;
    GLuint _buffer = 0;
    std::unordered_map<const Sprite*, SpriteTexture> _sprites;
};

}  // namespace Platform
