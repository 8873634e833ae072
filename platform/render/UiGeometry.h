#pragma once

#include "platform/render/FontAtlas.h"
#include "platform/render/TextGeometry.h"
#include "platform/render/UiDrawList.h"

#include <vector>

namespace Platform {

// A run of triangles drawn with one texture: the font atlas (sprite null) or a
// sprite's picture.
struct UiBatch {
    const Sprite* sprite = nullptr;
    std::size_t first = 0;
    std::size_t count = 0;
};

// Turns a UiDrawList into triangles in screen pixels from the top-left, in its
// order, cut into batches wherever the texture changes. Rectangles sample the
// atlas's solid texel, so they share the text's batches. Keeps its buffers, so
// a steady frame allocates nothing.
class UiGeometry {
public:
    void Build(const UiDrawList& list, const FontAtlas& atlas);
    const std::vector<TextVertex>& Vertices() const { return _vertices; }
    const std::vector<UiBatch>& Batches() const { return _batches; }

private:
    void AddText(const UiDrawItem& item, const FontAtlas& atlas);
    void AddQuad(Vec2 topLeft, Vec2 bottomRight, Vec2 uvTopLeft, Vec2 uvBottomRight, Color color);
    void UseTexture(const Sprite* sprite);

    std::vector<TextQuad> _quads;
    std::vector<TextVertex> _vertices;
    std::vector<UiBatch> _batches;
};

}  // namespace Platform
