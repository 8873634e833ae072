/*
 * Converts draw items into one vertex buffer plus batches that index into it. For each item Build
 * first calls UseTexture, which may open a batch, and then adds the quads, so the vertices fall
 * into the batch just chosen. A batch's count stays 0 until the next one opens or Build ends.
 */
#include "platform/render/UiGeometry.h"

namespace Platform {

void UiGeometry::Build(const UiDrawList& list, const FontAtlas& atlas) {
    _vertices.clear();
    _batches.clear();
    const Vec2 solid = atlas.SolidTexel();
    for (const UiDrawItem& item : list.items) {
        switch (item.kind) {
            case UiItemKind::Rectangle:
                UseTexture(nullptr);
                AddQuad(item.topLeft, item.bottomRight, solid, solid, item.color);
                break;
            case UiItemKind::Sprite:
                UseTexture(item.sprite.get());
                AddQuad(item.topLeft, item.bottomRight, Vec2{0.0f}, Vec2{1.0f}, item.color);
                break;
            case UiItemKind::Text:
                UseTexture(nullptr);
                AddText(item, atlas);
                break;
        }
    }
    // No later batch will close the last one, so its count is set here.
    if (!_batches.empty()) {
        _batches.back().count = _vertices.size() - _batches.back().first;
    }
}

// Must run before the item's quads are added, since a new batch starts at the current end of the
// buffer. A rectangle, a text of three quads and two quads of one sprite give two batches: first 0
// with count 24, then first 24 with count 12.
void UiGeometry::UseTexture(const Sprite* sprite) {
    if (!_batches.empty() && _batches.back().sprite == sprite) {
        return;
    }
    if (!_batches.empty()) {
        _batches.back().count = _vertices.size() - _batches.back().first;
    }
    _batches.push_back({sprite, _vertices.size(), 0});
}

void UiGeometry::AddText(const UiDrawItem& item, const FontAtlas& atlas) {
    // The line is centred on the rectangle's height and placed across it by its
    // alignment; the element's uneven scale stretches it from its left end.
    const float width = atlas.TextWidth(item.text, item.pixelSize) * item.stretch;
    // For a rectangle from y 100 to 140 and a pixel size of 20, the top is 110 and the line ends
    // at 130.
    const float top = (item.topLeft.y + item.bottomRight.y - item.pixelSize) * 0.5f;
    float left = item.topLeft.x;
    if (item.alignment == TextAlignment::AlignCenter) {
        // The width is not limited to the rectangle, so a longer line sticks out equally on both
        // sides.
        left = (item.topLeft.x + item.bottomRight.x - width) * 0.5f;
    } else if (item.alignment == TextAlignment::AlignRight) {
        left = item.bottomRight.x - width;
    }
    _quads.clear();
    atlas.Layout(item.text, {left, top}, item.pixelSize, _quads);
    for (const TextQuad& quad : _quads) {
        // Only x is stretched, measured from the line's left end: with left at 100 and a stretch
        // of 2, a corner at 110 moves to 120.
        const float x0 = left + (quad.topLeft.x - left) * item.stretch;
        const float x1 = left + (quad.bottomRight.x - left) * item.stretch;
        AddQuad({x0, quad.topLeft.y}, {x1, quad.bottomRight.y}, quad.uvTopLeft, quad.uvBottomRight,
                item.color);
    }
}

void UiGeometry::AddQuad(Vec2 topLeft, Vec2 bottomRight, Vec2 uvTopLeft, Vec2 uvBottomRight,
                         Color color) {
    const TextVertex a{topLeft, uvTopLeft, color};
    const TextVertex b{{bottomRight.x, topLeft.y}, {uvBottomRight.x, uvTopLeft.y}, color};
    const TextVertex c{{topLeft.x, bottomRight.y}, {uvTopLeft.x, uvBottomRight.y}, color};
    const TextVertex d{bottomRight, uvBottomRight, color};
    _vertices.insert(_vertices.end(), {a, c, b, b, c, d});
}

}  // namespace Platform
