/*
 * Runs colour, alpha and scale tweens on interface elements and checks the values they pass
 * through and end on. Each test sets a starting value, starts a tween and steps whole frames of
 * 1/60 s, so a duration in seconds turns into a frame count: 0.5 s is 30 frames. The later tests
 * end tweens early, by killing them with or without completion or by destroying the element, and
 * then run more frames to show that nothing goes on afterwards.
 */
#include "platform/time/Tweens.h"
#include "tests/platform/ui/UITestSupport.h"

#include <gmock/gmock.h>

#include <limits>

namespace {

using namespace Platform;
using UITesting::Near2;

::testing::AssertionResult ColorNear(Color actual, Color expected, float tolerance = 1e-3f) {
    // The first channel out of range ends the check. A difference equal to the tolerance passes,
    // so a tolerance of 0 asks for the exact value.
    for (int i = 0; i < 4; ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
                   << ") is not near (" << expected.r << ", " << expected.g << ", " << expected.b
                   << ", " << expected.a << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// A menu's background image and its text parent, as the menus tween them.
class UITweenTest : public UITesting::UITest {
protected:
    // The base constructor has already made the canvas, so elements can be added from the
    // initialiser list.
    UITweenTest()
        : background(AddElement("Background", {.anchorMin = {0, 0}, .anchorMax = {1, 1}})
                         .GetSceneObject()
                         .AddComponent<UIImage>()),
          textParent(AddElement("Text Parent", {.sizeDelta = {400, 200}})) {}

    UIImage& background;
    RectTransform& textParent;
};

TEST_F(UITweenTest, ColourAndAlphaTweensMoveEveryChannelAlongTheEase) {
    background.SetColor({1, 1, 1, 0});
    background.TweenColor({0.0f, 0.5f, 1.0f, 1.0f}, 1.0f, TweenOptions().Easing(Ease::Linear));
    RunFrames(30);  // 30 steps of 1/60 s, from the frame after it starts

    // Halfway along a linear ease: red goes from 1 to 0 and stands at 0.5, green from 1 to 0.5 at
    // 0.75, blue stays at 1, and alpha from 0 to 1 is at 0.5.
    EXPECT_TRUE(ColorNear(background.GetColor(), {0.5f, 0.75f, 1.0f, 0.5f}));

    RunFrames(30);
    // Zero tolerance: a finished tween must land on its end value itself, not merely close to it.
    EXPECT_TRUE(ColorNear(background.GetColor(), {0.0f, 0.5f, 1.0f, 1.0f}, 0.0f));

    background.TweenAlpha(0.25f, 0.5f);
    RunFrames(30);
    EXPECT_TRUE(ColorNear(background.GetColor(), {0.0f, 0.5f, 1.0f, 0.25f}, 0.0f));
}

// An overshooting ease passes its end and comes back; the colour stays a colour.
TEST_F(UITweenTest, AnOvershootingColourTweenIsKeptInRange) {
    background.SetColor({0, 0, 0, 0});
    background.TweenColor(Color{1.0f}, 1.0f, TweenOptions().Easing(Ease::OutElastic));
    // The 1 s tween takes 60 steps; the extra frame also checks the colour once it has ended.
    // Every frame is tested because an overshoot lies between the ends.
    for (int frame = 0; frame < 61; ++frame) {
        RunFrame();
        const Color now = background.GetColor();
        ASSERT_TRUE(now.r >= 0.0f && now.r <= 1.0f && now.a >= 0.0f && now.a <= 1.0f)
            << "frame " << frame;
    }
}

TEST_F(UITweenTest, AColourThatIsNotFiniteIsRefusedAndTheLastKept) {
    background.SetColor({0.2f, 0.4f, 0.6f, 0.8f});
    background.SetColor({std::numeric_limits<float>::quiet_NaN(), 0, 0, 1});
    background.SetAlpha(std::numeric_limits<float>::infinity());

    EXPECT_TRUE(ColorNear(background.GetColor(), {0.2f, 0.4f, 0.6f, 0.8f}, 0.0f));
}

TEST_F(UITweenTest, ScaleTweensOnTheTransformRescaleTheElementAboutItsPivot) {
    textParent.GetTransform().SetLocalScale({2.0f, 0.25f, 2.0f});
    textParent.TweenScale(Vec3{1.0f}, 0.75f, TweenOptions().Easing(Ease::OutElastic));
    // 0.75 s is 45 frames, so the tween is over by the 46th. At scale 1 the 400 x 200 box is
    // centred on (540, 960) again.
    RunFrames(46);

    EXPECT_TRUE(Near2(textParent.ScreenRect().min, {340, 860}));
    EXPECT_TRUE(Near2(textParent.ScreenRect().max, {740, 1060}));
}

// Hiding every menu jumps its tweens to their ends, completion actions included.
TEST_F(UITweenTest, KillingWithCompletionJumpsToTheEndsAndRunsTheActions) {
    int shown = 0;
    background.SetColor({1, 1, 1, 0});
    background.TweenAlpha(0.25f, 0.5f);
    textParent.GetTransform().SetLocalScale({0.01f, 0.01f, 1.0f});
    textParent.TweenScale(Vec3{1.0f}, 0.8f,
                          TweenOptions().Easing(Ease::Linear).OnComplete([&] { ++shown; }));
    RunFrames(5);

    background.KillTweens(true);
    textParent.KillTweens(true);

    EXPECT_FLOAT_EQ(background.Alpha(), 0.25f);
    EXPECT_EQ(textParent.GetTransform().GetLocalScale(), Vec3{1.0f});
    EXPECT_EQ(shown, 1);
    // The scale tween would have needed 48 frames, so 60 more would run its action a second time
    // if the kill had left it active.
    RunFrames(60);
    EXPECT_EQ(shown, 1);
}

TEST_F(UITweenTest, KillingWithoutCompletionLeavesValuesWhereTheyAreAndSkipsTheActions) {
    int shown = 0;
    background.SetColor({1, 1, 1, 0});
    background.TweenAlpha(1.0f, 1.0f, TweenOptions().Easing(Ease::Linear));
    textParent.TweenScale(Vec3{3.0f}, 1.0f, TweenOptions().OnComplete([&] { ++shown; }));
    RunFrames(30);

    background.KillTweens(false);
    textParent.KillTweens(false);
    const float alpha = background.Alpha();
    // This tween uses the default ease, so its value halfway is not spelled out; it is only
    // compared with itself after more frames.
    const Vec3 scale = textParent.GetTransform().GetLocalScale();
    RunFrames(60);

    EXPECT_NEAR(alpha, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(background.Alpha(), alpha);
    EXPECT_EQ(textParent.GetTransform().GetLocalScale(), scale);
    EXPECT_EQ(shown, 0);
}

// Each kills only its own: the image's tweens, or its element's Transform's.
TEST_F(UITweenTest, KillingOneElementsTweensLeavesTheOthersRunning) {
    background.SetColor({1, 1, 1, 0});
    background.TweenAlpha(1.0f, 0.5f);
    textParent.TweenScale(Vec3{2.0f}, 0.5f);
    RunFrames(2);

    textParent.KillTweens(true);
    // Together with the 2 frames above this exceeds the 30 that the alpha tween needs, so it can
    // finish by itself.
    RunFrames(31);

    EXPECT_FLOAT_EQ(background.Alpha(), 1.0f);
}

TEST_F(UITweenTest, AColourTweenStopsUntouchedWhenItsImageIsDestroyed) {
    background.TweenColor(Color{0.0f}, 1.0f);
    RunFrames(2);
    scene.Destroy(background.GetSceneObject());
    // Only 4 of the tween's 60 frames have run by the end, so a count of zero comes from the
    // destruction and not from the tween finishing. `background` refers to a destroyed component
    // from here on.
    RunFrames(2);

    EXPECT_EQ(Tweens::Of(scene).ActiveCount(), 0u);
}

}  // namespace
