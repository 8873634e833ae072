/*
 * Checks where elements land on the screen, from anchors, pivot, offset and size through the
 * canvas scale to pixels. The fixture supplies a scene, a canvas and a 1080 x 1920 screen; a test
 * may change the screen, then adds elements and compares their rectangles with numbers worked out
 * by hand. One table of cases covers single elements, and the separate tests cover scaled parents,
 * conversions between the two spaces, near-zero scale and elements with no canvas.
 */
#include "tests/platform/ui/UITestSupport.h"

#include <gmock/gmock.h>

#include <cmath>
#include <ostream>

namespace {

using namespace Platform;
using UITesting::Layout;
using UITesting::Near2;

struct LayoutCase {
    // Doubles as the test's name suffix, so it must be unique in the table and hold only
    // characters GoogleTest accepts in a name.
    const char* name;
    Vec2 screen;
    // 0 scales the canvas by the screen's width, 1 by its height, and values between blend the
    // two.
    float match;
    Layout layout;
    UIRect expected;  // screen pixels, y up
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the struct's raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class UILayoutTest : public UITesting::UITest {};

class UILayoutTableTest : public UILayoutTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(UILayoutTableTest, ElementLandsWhereItsAnchorsPivotAndTheCanvasScalePutIt) {
    const LayoutCase& c = GetParam();
    engine.SetScreenSize(c.screen);
    canvas->SetMatchWidthOrHeight(c.match);

    const UIRect rect = AddElement("Element", c.layout).ScreenRect();

    EXPECT_TRUE(Near2(rect.min, c.expected.min, 1e-3f));
    EXPECT_TRUE(Near2(rect.max, c.expected.max, 1e-3f));
}

// The first case centres the default 100 x 100 box on (540, 960), giving 490..590 and 910..1010.
// In the second the anchors span 1080 x 480 units; the size delta of -40 leaves 1040 across, so
// 20..1060 units become 10..530 pixels. In the third the pivot sits 10 in from the corner at
// (1070, 1070) and the box extends 200 left and 100 down. In the fourth the half size is 50 *
// 0.5625 = 28.125 about 540.
INSTANTIATE_TEST_SUITE_P(
    Cases, UILayoutTableTest,
    ::testing::Values(
        LayoutCase{"CentredAtReference", {1080, 1920}, 0.0f, {}, {{490, 910}, {590, 1010}}},
        // Half the reference: every canvas unit is half a pixel.
        LayoutCase{"BottomBandStretchedOnAHalfScreen",
                   {540, 960},
                   0.0f,
                   {.anchorMin = {0, 0},
                    .anchorMax = {1, 0.25f},
                    .pivot = {0.5f, 0},
                    .sizeDelta = {-40, 0}},
                   {{10, 0}, {530, 240}}},
        // A square screen matched on width keeps the scale; the canvas is shorter.
        LayoutCase{"TopRightCornerOnASquareScreenMatchingWidth",
                   {1080, 1080},
                   0.0f,
                   {.anchorMin = {1, 1},
                    .anchorMax = {1, 1},
                    .pivot = {1, 1},
                    .anchoredPosition = {-10, -10},
                    .sizeDelta = {200, 100}},
                   {{870, 970}, {1070, 1070}}},
        // Matched on height instead, the square screen shrinks everything by 1080 / 1920.
        LayoutCase{"CentredOnASquareScreenMatchingHeight",
                   {1080, 1080},
                   1.0f,
                   {},
                   {{511.875f, 511.875f}, {568.125f, 568.125f}}},
        // Twice as wide, as high: a half blend in log space scales by the square root of 2.
        LayoutCase{"BottomLeftOnAWideScreenHalfBlended",
                   {2160, 1920},
                   0.5f,
                   {.anchorMin = {0, 0},
                    .anchorMax = {0, 0},
                    .pivot = {0, 0},
                    .anchoredPosition = {100, 100}},
                   {{141.4214f, 141.4214f}, {282.8427f, 282.8427f}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& test) { return std::string{test.param.name}; });

// The text parent of a menu is squashed by its scale: children scale with it,
// about the parent's pivot, whatever their own anchors.
TEST_F(UILayoutTest, ScaleActsAboutThePivotAndCarriesTheChildren) {
    // The pivot is the middle of the bottom edge and sits at the canvas centre, (540, 960).
    // Unscaled, the box would span 340..740 by 960..1160; scaling by 2 and 0.5 about the pivot
    // gives 140..940 by 960..1060.
    RectTransform& parent = AddElement("Parent", {.pivot = {0.5f, 0}, .sizeDelta = {400, 200}});
    parent.GetTransform().SetLocalScale({2.0f, 0.5f, 1.0f});
    RectTransform& fill =
        AddElement("Fill", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}},
                   &parent.GetSceneObject());
    RectTransform& corner = AddElement(
        "Corner",
        {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .sizeDelta = {50, 50}},
        &parent.GetSceneObject());

    EXPECT_TRUE(Near2(parent.ScreenRect().min, {140, 960}));
    EXPECT_TRUE(Near2(parent.ScreenRect().max, {940, 1060}));
    EXPECT_TRUE(Near2(fill.ScreenRect().min, {140, 960}));
    EXPECT_TRUE(Near2(fill.ScreenRect().max, {940, 1060}));
    // The 50 x 50 corner becomes 100 x 25 under the parent's scale and stays attached to the
    // parent's scaled top right, (940, 1060).
    EXPECT_TRUE(Near2(corner.ScreenRect().min, {840, 1035}));
    EXPECT_TRUE(Near2(corner.ScreenRect().max, {940, 1060}));
}

TEST_F(UILayoutTest, TransformLocalPositionMovesTheElementInCanvasUnits) {
    engine.SetScreenSize({540, 960});
    RectTransform& element = AddElement("Element", {});
    element.GetTransform().SetLocalPosition({10.0f, -20.0f, 0.0f});

    // The canvas is still 1080 x 1920 units, so the pivot moves from (540, 960) to (550, 940) and
    // the corner is 50 less each way. The screen rectangle is half of that.
    EXPECT_TRUE(Near2(element.CanvasRect().min, {500, 890}));
    EXPECT_TRUE(Near2(element.ScreenRect().min, {250, 445}));
}

TEST_F(UILayoutTest, SetScreenPositionPutsThePivotOnThatPixelUnderScaledParents) {
    engine.SetScreenSize({540, 960});
    RectTransform& parent =
        AddElement("Parent", {.pivot = {0.25f, 0.75f}, .sizeDelta = {300, 300}});
    parent.GetTransform().SetLocalScale({1.5f, 0.5f, 1.0f});
    RectTransform& finger = AddElement("Finger", {.pivot = {0.5f, 1.0f}, .sizeDelta = {40, 80}},
                                       &parent.GetSceneObject());

    finger.SetScreenPosition({123.0f, 456.0f});

    EXPECT_TRUE(Near2(finger.ScreenPosition(), {123.0f, 456.0f}, 1e-3f));
    // The pivot is the top middle of the finger, which is 40 x 80 units scaled.
    const UIRect rect = finger.ScreenRect();
    // With the pivot's y at 1, the top edge must be exactly at the requested height.
    EXPECT_NEAR(rect.max.y, 456.0f, 1e-3f);
    // The width passes through the parent's x scale and then the canvas scale of 540 / 1080: 40 *
    // 1.5 * 0.5 = 30 pixels.
    EXPECT_NEAR(rect.Size().x, 40.0f * 1.5f * 0.5f, 1e-3f);
}

TEST_F(UILayoutTest, ScreenAndCanvasConversionsUndoEachOther) {
    engine.SetScreenSize({540, 960});

    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_TRUE(Near2(canvas->Size(), {1080, 1920}));
    EXPECT_TRUE(Near2(canvas->ScreenToCanvas({270, 480}), {540, 960}));
    EXPECT_TRUE(Near2(canvas->CanvasToScreen(canvas->ScreenToCanvas({12.5f, 700})), {12.5f, 700}));
}

TEST_F(UILayoutTest, AnElementScaledToNothingHasAnEmptyRectAndSettingItsPositionStaysFinite) {
    RectTransform& parent = AddElement("Parent", {});
    parent.GetTransform().SetLocalScale({0.0001f, 0.0001f, 1.0f});
    RectTransform& child = AddElement("Child", {}, &parent.GetSceneObject());

    child.SetScreenPosition({10.0f, 10.0f});

    EXPECT_TRUE(std::isfinite(child.AnchoredPosition().x) &&
                std::isfinite(child.AnchoredPosition().y));
    // 100 units at a scale of 0.0001 come to 0.01 pixels. The scale is tiny but not zero, and the
    // position above is only required to be finite.
    EXPECT_LT(child.ScreenRect().Size().x, 0.1f);
}

TEST_F(UILayoutTest, ElementsOutsideACanvasAreLaidOutOnTheScreenInPixels) {
    SceneObject& loose = scene.CreateObject("Loose");
    auto& rect = loose.AddComponent<RectTransform>();

    EXPECT_TRUE(Near2(rect.ScreenRect().min, {490, 910}));
    EXPECT_EQ(rect.GetCanvas(), nullptr);
}

}  // namespace
