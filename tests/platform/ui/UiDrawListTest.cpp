/*
 * Follows the interface from scene to vertices in two stages. The first group of tests builds a
 * `UiDrawList` from a scene and checks which items it holds, their order, and their place and size
 * in framebuffer pixels. The second group skips the scene: it fills draw lists by hand, has
 * `UiGeometry` turn them into vertices with a font atlas, and checks text placement, stretching
 * and how items are grouped into batches.
 */
#include "platform/render/FontAtlas.h"
#include "platform/render/UiDrawListBuilder.h"
#include "platform/render/UiGeometry.h"
#include "tests/platform/ui/UITestSupport.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using UITesting::Near2;

// What a list holds, as "kind:text" or "kind:r", for order checks.
std::vector<std::string> Describe(const UiDrawList& list) {
    std::vector<std::string> out;
    for (const UiDrawItem& item : list.items) {
        switch (item.kind) {
            case UiItemKind::Rectangle:
                // The red channel serves as a tag for telling images apart: 0.3 becomes "rect:3".
                // Tests therefore give their images reds that differ in the first decimal.
                out.push_back("rect:" + std::to_string(static_cast<int>(item.color.r * 10.0f)));
                break;
            case UiItemKind::Sprite:
                out.push_back("sprite");
                break;
            case UiItemKind::Text:
                out.push_back("text:" + std::string{item.text});
                break;
        }
    }
    return out;
}

class UiDrawListTest : public UITesting::UITest {
protected:
    UIImage& AddImage(const std::string& name, float red, SceneObject* parent = nullptr,
                      const UITesting::Layout& layout = {}) {
        UIImage& image = AddElement(name, layout, parent).GetSceneObject().AddComponent<UIImage>();
        image.SetColor({red, 0.0f, 0.0f, 1.0f});
        return image;
    }

    UiDrawList Build(Vec2 framebuffer = {1080.0f, 1920.0f}) {
        // Starts from a fresh list, so repeated builds in one test do not mix their items.
        UiDrawList list;
        UiDrawListBuilder::Build(scene, framebuffer, list);
        return list;
    }
};

TEST_F(UiDrawListTest, ItemsFollowTheHierarchyDepthFirstAndSkipWhatIsHidden) {
    UIImage& panel = AddImage("Panel", 0.1f);
    UIImage& label = AddImage("Label", 0.2f, &panel.GetSceneObject());
    label.GetSceneObject().AddComponent<UIText>().SetText("x 0");
    AddImage("Inner", 0.3f, &label.GetSceneObject());
    UIImage& hidden = AddImage("Hidden", 0.4f);
    AddImage("Under Hidden", 0.5f, &hidden.GetSceneObject());
    // Deactivating an object removes its whole subtree, so "Under Hidden" goes as well.
    hidden.GetSceneObject().SetActive(false);
    UIImage& switchedOff = AddImage("Image Off", 0.6f);
    // Disabling only the image component leaves the object active, so its text is still drawn.
    switchedOff.SetEnabled(false);
    switchedOff.GetSceneObject().AddComponent<UIText>().SetText("still here");
    AddImage("Last", 0.7f);

    // An object comes before its children, and its image before its own text: the label gives
    // "rect:2", then "text:x 0", and only then the inner image's "rect:3".
    EXPECT_THAT(Describe(Build()), ::testing::ElementsAre("rect:1", "rect:2", "text:x 0", "rect:3",
                                                          "text:still here", "rect:7"));
}

TEST_F(UiDrawListTest, NothingIsDrawnFromAHiddenCanvasOrAnEmptyText) {
    // The text component is added but given no text, so the image is the only item.
    AddImage("Panel", 0.1f).GetSceneObject().AddComponent<UIText>();
    EXPECT_THAT(Describe(Build()), ::testing::ElementsAre("rect:1"));

    canvasObject->SetActive(false);
    EXPECT_TRUE(Build().items.empty());
}

// The window draws from the top-left, y down, in framebuffer pixels, which may
// be finer than the screen the canvas is laid out on.
TEST_F(UiDrawListTest, RectanglesAreInFramebufferPixelsFromTheTopLeft) {
    AddImage("Corner", 0.1f, nullptr,
             {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .sizeDelta = {100, 50}});

    const UiDrawList same = Build();
    // The box reaches 50 up from the bottom of the screen; with y pointing down its top is 1920 -
    // 50 = 1870 and its bottom 1920.
    EXPECT_TRUE(Near2(same.items.at(0).topLeft, {0, 1870}));
    EXPECT_TRUE(Near2(same.items.at(0).bottomRight, {100, 1920}));

    // Only the framebuffer doubles; the screen and the canvas layout stay as they were. The 100 x
    // 50 box becomes 200 x 100 pixels, with its top at 3840 - 100 = 3740.
    const UiDrawList doubled = Build({2160.0f, 3840.0f});
    EXPECT_TRUE(Near2(doubled.items.at(0).topLeft, {0, 3740}));
    EXPECT_TRUE(Near2(doubled.items.at(0).bottomRight, {200, 3840}));
}

TEST_F(UiDrawListTest, TextTakesItsSizeFromTheFontSizeAndTheElementsScale) {
    engine.SetScreenSize({540.0f, 960.0f});
    RectTransform& parent = AddElement("Parent", {.sizeDelta = {400, 200}});
    parent.GetTransform().SetLocalScale({2.0f, 0.25f, 1.0f});
    UIText& text =
        AddElement("Text", {}, &parent.GetSceneObject()).GetSceneObject().AddComponent<UIText>();
    text.SetText("Level Complete");
    text.SetFontSize(80.0f);
    text.SetAlignment(TextAlignment::AlignRight);

    // The parent has no image or text, so the text is the first item. The framebuffer equals the
    // screen here and adds no factor of its own.
    const UiDrawItem item = Build({540.0f, 960.0f}).items.at(0);

    // The size follows the vertical scale: 80 * 0.25 from the parent, times 0.5 from the canvas,
    // is 10 pixels.
    EXPECT_FLOAT_EQ(item.pixelSize, 80.0f * 0.25f * 0.5f);
    // The stretch is what the horizontal scale adds over the vertical one: 2 / 0.25 = 8.
    EXPECT_FLOAT_EQ(item.stretch, 8.0f);
    EXPECT_EQ(item.alignment, TextAlignment::AlignRight);
}

TEST_F(UiDrawListTest, AnElementScaledToNothingAddsNoItem) {
    UIImage& image = AddImage("Squashed", 0.1f);
    image.GetSceneObject().AddComponent<UIText>().SetText("gone");
    // Zero on one axis is enough to leave no area, and it drops the text along with the image.
    image.GetTransform().SetLocalScale({1.0f, 0.0f, 1.0f});

    EXPECT_TRUE(Build().items.empty());
}

class UiGeometryTest : public ::testing::Test {
protected:
    static const FontAtlas& Atlas() {
        // Built on first use and then shared by the tests of this group, which only read it.
        static const FontAtlas atlas;
        return atlas;
    }

    static UiDrawItem Text(std::string_view text, TextAlignment alignment) {
        UiDrawItem item;
        item.kind = UiItemKind::Text;
        // The box is 400 x 100 pixels with its middle at (300, 150); the expected positions in the
        // tests below come from these numbers.
        item.topLeft = {100.0f, 100.0f};
        item.bottomRight = {500.0f, 200.0f};
        item.text = text;
        item.pixelSize = 40.0f;
        item.alignment = alignment;
        return item;
    }

    // The span of the glyph quads across and down.
    static std::pair<Vec2, Vec2> Extent(const UiGeometry& geometry) {
        // The limits start reversed, so the first vertex replaces both. Geometry without vertices
        // would return them still reversed, with low above high.
        Vec2 low{1e9f};
        Vec2 high{-1e9f};
        for (const TextVertex& vertex : geometry.Vertices()) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
        return {low, high};
    }
};

TEST_F(UiGeometryTest, TextIsPlacedAcrossByItsAlignmentAndCentredDown) {
    // Measured with the same atlas and pixel size that the geometry uses, so the expected edges
    // follow the font instead of fixed numbers.
    const float width = Atlas().TextWidth("Retry", 40.0f);
    struct Case {
        TextAlignment alignment;
        float left;  // where the line's advance begins
    };
    for (const Case c : {Case{TextAlignment::AlignLeft, 100.0f},
                         Case{TextAlignment::AlignCenter, 300.0f - width * 0.5f},
                         Case{TextAlignment::AlignRight, 500.0f - width}}) {
        UiDrawList list;
        list.items.push_back(Text("Retry", c.alignment));
        UiGeometry geometry;
        geometry.Build(list, Atlas());
        const auto [low, high] = Extent(geometry);

        // Glyph boxes sit a little inside the advance; the line box is centred.
        EXPECT_NEAR(low.x, c.left, 4.0f);
        EXPECT_NEAR(high.x, c.left + width, 4.0f);
        // A 40 pixel line centred on y = 150 covers 130..170, with one pixel of slack at either
        // end.
        EXPECT_GE(low.y, 130.0f - 1.0f);
        EXPECT_LE(high.y, 170.0f + 1.0f);
    }
}

TEST_F(UiGeometryTest, AStretchedLineKeepsItsAlignmentPoint) {
    UiDrawList list;
    list.items.push_back(Text("OK", TextAlignment::AlignCenter));
    list.items.back().stretch = 3.0f;
    UiGeometry geometry;
    geometry.Build(list, Atlas());
    const auto [low, high] = Extent(geometry);

    // Centred text has to grow evenly to both sides of the box's middle, (100 + 500) / 2 = 300.
    // Stretching from the left edge would shift this midpoint.
    EXPECT_NEAR((low.x + high.x) * 0.5f, 300.0f, 4.0f);
    EXPECT_NEAR(high.x - low.x, Atlas().TextWidth("OK", 40.0f) * 3.0f, 8.0f);
}

TEST_F(UiGeometryTest, BatchesBreakOnlyWhereTheTextureChanges) {
    // A single pixel with four bytes of data. The list items share ownership, while a batch
    // exposes a plain pointer, hence the comparison with `sprite.get()`.
    const auto sprite =
        std::make_shared<const Sprite>("Star.png", 1, 1, std::vector<std::uint8_t>(4, 255));
    UiDrawList list;
    UiDrawItem rect;
    list.items.push_back(rect);
    list.items.push_back(Text("a", TextAlignment::AlignLeft));
    UiDrawItem picture;
    picture.kind = UiItemKind::Sprite;
    picture.sprite = sprite;
    list.items.push_back(picture);
    list.items.push_back(picture);
    list.items.push_back(rect);
    UiGeometry geometry;
    geometry.Build(list, Atlas());

    const auto& batches = geometry.Batches();
    // Rectangles and text both draw from the atlas, so the first two items share a batch. The two
    // pictures form the second, and the last rectangle needs a third because the texture changes
    // back; batches are not reordered to merge it with the first.
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].sprite, nullptr);
    EXPECT_EQ(batches[1].sprite, sprite.get());
    // Two pictures of six vertices each, two triangles to a quad.
    EXPECT_EQ(batches[1].count, 12u);
    EXPECT_EQ(batches[2].sprite, nullptr);
    // The last batch must end exactly at the end of the vertices, leaving none undrawn after it.
    EXPECT_EQ(batches[2].first + batches[2].count, geometry.Vertices().size());
    // A rectangle samples the atlas's solid texel, so it draws in its plain colour.
    EXPECT_EQ(geometry.Vertices().front().uv, Atlas().SolidTexel());
}

}  // namespace
