#include "platform/render/FontAtlas.h"
#include "platform/render/UiDrawListBuilder.h"
#include "platform/render/UiGeometry.h"
#include "platform/time/Tweens.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <charconv>

namespace {

using namespace Platform;

constexpr Vec2 ButtonCentre{540.0f, 400.0f};

// Taps the button every 20 frames: down in one frame, up in the next.
class TapEvery20Frames : public InputSource {
public:
    void Poll(std::int64_t frame, InputState& input) override {
        if (frame % 20 == 0) {
            input.PointerDown(ButtonCentre);
        } else if (frame % 20 == 1) {
            input.PointerUp(ButtonCentre);
        }
    }
};

class UIAllocationTest : public UITesting::UITest {};

// A menu at work: a counter rewritten every frame, a button whose click replays
// the menu's opening tweens (killing the last ones with completion first), and
// the draw list and its triangles built every frame.
TEST_F(UIAllocationTest, ASteadyFrameOfMenusTweensClicksAndDrawingAllocatesNothing) {
    TapEvery20Frames taps;
    engine.SetInputSource(&taps);
    for (int i = 0; i < 10; ++i) {
        AddElement("Panel " + std::to_string(i), {.anchorMin = {0, 0}, .anchorMax = {1, 1}})
            .GetSceneObject()
            .AddComponent<UIImage>();
    }
    RectTransform& textParent = AddElement("Text Parent", {.sizeDelta = {800, 200}});
    UIText& counter = AddElement("Counter", {}, &textParent.GetSceneObject())
                          .GetSceneObject()
                          .AddComponent<UIText>();
    UIImage& background = AddElement("Background", {}).GetSceneObject().AddComponent<UIImage>();
    UIButton& button = AddButton("Next", ButtonCentre);
    int clicks = 0;
    int shown = 0;
    button.OnClick().Add([&] {
        ++clicks;
        background.KillTweens(true);
        textParent.KillTweens(true);
        background.SetColor({1, 1, 1, 0});
        textParent.GetTransform().SetLocalScale({2.0f, 0.25f, 2.0f});
        background.TweenAlpha(0.25f, 0.5f);
        background.TweenColor({1, 1, 1, 0.25f}, 0.5f);
        textParent.TweenScale(Vec3{1.0f}, 0.75f,
                              TweenOptions().Easing(Ease::OutElastic).OnComplete([&] { ++shown; }));
    });
    const FontAtlas atlas;
    UiDrawList list;
    UiGeometry geometry;
    char counterText[16] = {'x', ' '};
    counter.SetText("x 000000");  // the buffer the counter's texts fit in
    const auto frame = [&](int i) {
        const char* end = std::to_chars(counterText + 2, counterText + sizeof counterText, i).ptr;
        counter.SetText({counterText, static_cast<std::size_t>(end - counterText)});
        RunFrame();
        UiDrawListBuilder::Build(scene, {1080.0f, 1920.0f}, list);
        geometry.Build(list, atlas);
    };
    for (int i = 0; i < 60; ++i) {
        frame(i);  // buffers and the tween pool reach their sizes
    }

    Testing::AllocationCounter allocations;
    for (int i = 60; i < 240; ++i) {
        frame(i);
    }
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_GE(clicks, 10);
    EXPECT_GT(shown, 0);
    EXPECT_FALSE(geometry.Vertices().empty());
}

}  // namespace
