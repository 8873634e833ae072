#pragma once

#include "platform/render/FontAtlas.h"
#include "platform/render/TextList.h"

#include <vector>

namespace Platform {

// A corner of a panel or glyph: screen pixels from the top-left, the atlas
// texel it samples, and its colour.
struct TextVertex {
    Vec2 position{0.0f};
    Vec2 uv{0.0f};
    Color color{1.0f};
};

// Turns a TextList into triangles over one atlas texture: panels first (on the
// atlas's solid texel), then the glyphs of each text. Keeps its buffers, so a
// steady frame allocates nothing.
class TextGeometry {
public:
    void Build(const TextList& list, const FontAtlas& atlas);
    const std::vector<TextVertex>& Vertices() const { return _vertices; }

private:
    void AddQuad(const TextQuad& quad, const Color& color);

    std::vector<TextQuad> _quads;
    std::vector<TextVertex> _vertices;
};

}  // namespace Platform
