/*
 * Flattens panels and text into one triangle list, six vertices a quad. Build starts from an empty
 * buffer each time, and buffer order is paint order, so text added later covers the panels.
 */
#include "platform/render/TextGeometry.h"

namespace Platform {

void TextGeometry::Build(const TextList& list, const FontAtlas& atlas) {
    _vertices.clear();
    const Vec2 solid = atlas.SolidTexel();
    for (const ScreenPanel& panel : list.panels) {
        AddQuad({panel.position, panel.position + panel.size, solid, solid}, panel.color);
    }
    for (const ScreenText& text : list.texts) {
        // Scratch for one text at a time, so each quad takes its own text's colour.
        _quads.clear();
        atlas.Layout(text.Text(), text.position, text.pixelSize, _quads);
        for (const TextQuad& quad : _quads) {
            AddQuad(quad, text.color);
        }
    }
}

void TextGeometry::AddQuad(const TextQuad& quad, const Color& color) {
    const TextVertex topLeft{quad.topLeft, quad.uvTopLeft, color};
    const TextVertex topRight{
        {quad.bottomRight.x, quad.topLeft.y}, {quad.uvBottomRight.x, quad.uvTopLeft.y}, color};
    const TextVertex bottomLeft{
        {quad.topLeft.x, quad.bottomRight.y}, {quad.uvTopLeft.x, quad.uvBottomRight.y}, color};
    const TextVertex bottomRight{quad.bottomRight, quad.uvBottomRight, color};
    // Both triangles share the topRight-bottomLeft diagonal and wind the same way, anticlockwise
    // as seen on the screen.
    _vertices.insert(_vertices.end(),
                     {topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight});
}

}  // namespace Platform
