/*
 * Checks how a list of panels and texts becomes one run of vertices, six to a quad, with panels
 * ahead of glyphs. Expected glyph positions and texture coordinates come from laying out the same
 * strings with the same atlas, so the tests do not depend on the font's measurements.
 */
#include "platform/render/TextGeometry.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::Color;
using Platform::FontAtlas;
using Platform::TextGeometry;
using Platform::TextList;
using Platform::TextQuad;
using Platform::TextVertex;
using Platform::Vec2;

// Built on the first call and then shared by the tests, so that cost is paid once and outside the
// counted frame below.
const FontAtlas& Atlas() {
    static const FontAtlas atlas;
    return atlas;
}

TEST(TextGeometry, PanelsComeFirstOnTheSolidTexelThenEachTextsGlyphs) {
    TextList list;
    const Color white{1.0f};
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    const Color shade{0.0f, 0.0f, 0.0f, 0.5f};
    // Added text first: panels are drawn under it whatever the order.
    list.AddText("Go", {10.0f, 20.0f}, 30.0f, white);
    list.AddText("!", {50.0f, 20.0f}, 30.0f, red);
    list.AddPanel({5.0f, 15.0f}, {100.0f, 40.0f}, shade);
    TextGeometry geometry;
    geometry.Build(list, Atlas());

    std::vector<TextQuad> glyphs;
    // The second Layout call adds to the same vector, giving the glyphs of both texts in order.
    // With three glyphs and one panel the geometry should hold 6 * 4 = 24 vertices.
    Atlas().Layout("Go", {10.0f, 20.0f}, 30.0f, glyphs);
    Atlas().Layout("!", {50.0f, 20.0f}, 30.0f, glyphs);
    const std::vector<TextVertex>& vertices = geometry.Vertices();
    ASSERT_EQ(vertices.size(), 6u * (1 + glyphs.size()));

    // Only the extent of the panel is checked, not the order of its corners. From (5, 15) with
    // size (100, 40) it must reach (105, 55).
    Vec2 panelMin{1e9f};
    Vec2 panelMax{-1e9f};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(vertices[i].uv, Atlas().SolidTexel());
        EXPECT_EQ(vertices[i].color, shade);
        panelMin = glm::min(panelMin, vertices[i].position);
        panelMax = glm::max(panelMax, vertices[i].position);
    }
    EXPECT_EQ(panelMin, (Vec2{5.0f, 15.0f}));
    EXPECT_EQ(panelMax, (Vec2{105.0f, 55.0f}));
    for (std::size_t glyph = 0; glyph < glyphs.size(); ++glyph) {
        SCOPED_TRACE(glyph);
        // The panel takes vertices 0 to 5, so glyph 0 starts at 6 and glyph 2, the red "!", at 18.
        // Within a glyph, vertex 0 is the top left and vertex 5 the bottom right.
        const TextVertex* corners = &vertices[6 * (glyph + 1)];
        EXPECT_EQ(corners[0].position, glyphs[glyph].topLeft);
        EXPECT_EQ(corners[0].uv, glyphs[glyph].uvTopLeft);
        EXPECT_EQ(corners[5].position, glyphs[glyph].bottomRight);
        EXPECT_EQ(corners[5].uv, glyphs[glyph].uvBottomRight);
        EXPECT_EQ(corners[0].color, glyph < 2 ? white : red);
    }
}

TEST(TextGeometry, TextLongerThanAnItemHoldsIsCut) {
    TextList list;
    list.AddText(std::string(200, 'x'), {0.0f, 0.0f}, 20.0f, Color{1.0f});
    EXPECT_EQ(list.texts[0].Text(), std::string(Platform::ScreenText::MaxLength, 'x'));
}

TEST(TextGeometry, ASteadyFrameAllocatesNothing) {
    TextList list;
    TextGeometry geometry;
    const auto frame = [&] {
        list.Clear();
        list.AddPanel({8.0f, 8.0f}, {300.0f, 150.0f}, Color{0.0f, 0.0f, 0.0f, 0.6f});
        list.AddText("fps", {12.0f, 12.0f}, 28.0f, Color{1.0f});
        list.AddText("60 (16.7 ms)", {120.0f, 12.0f}, 28.0f, Color{1.0f});
        geometry.Build(list, Atlas());
    };
    // The first run may grow the buffers. The second builds the same content, so it has to manage
    // with the storage already there.
    frame();
    const Testing::AllocationCounter counter;
    frame();
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
