/*
 * Checks how a tween turns elapsed time into a value: the easing curves on their own through
 * Eased, then whole tweens stepped frame by frame. The tweens drive a Gauge, whose float they read
 * and write through callbacks, so a test can also change the value behind a tween's back. Values
 * on the way are compared within Tolerance because frame times add up with rounding, while the end
 * value is compared exactly, since a tween must land on it.
 */
#include "platform/time/Tweens.h"
#include "tests/support/SceneFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Platform;

constexpr float Tolerance = 1e-4f;

// A float the tweens drive through a getter and a setter.
struct Gauge {
    float value = 0.0f;

    // The target and both callbacks hold this Gauge's address, so it must stay in place for as
    // long as the tween runs.
    TweenHandle TweenTo(Tweens& tweens, float end, float seconds, TweenOptions options = {}) {
        return tweens.Float(
            TweenTarget::Unchecked(this), [this] { return value; }, [this](float v) { value = v; },
            end, seconds, std::move(options));
    }
};

class TweenTimingTest : public Testing::SceneTest {
protected:
    Tweens& tweens = Tweens::Of(scene);
    Gauge gauge;
};

TEST_F(TweenTimingTest, LinearTakesTheValueAtEachFrameOfItsSecond) {
    gauge.TweenTo(tweens, 1.0f, 1.0f, TweenOptions().Easing(Ease::Linear));
    struct Case {
        int frame;
        float expected;
    };
    const Case cases[] = {
        {1, 1.0f / 60.0f}, {15, 0.25f}, {30, 0.5f}, {45, 0.75f}, {59, 59.0f / 60.0f}};
    int frame = 0;
    for (const Case& c : cases) {
        // Case frames count from the start of the tween, so only the difference to the previous
        // case is run; the cases must therefore be in rising order.
        RunFrames(c.frame - frame);
        frame = c.frame;
        EXPECT_NEAR(gauge.value, c.expected, Tolerance) << "at frame " << c.frame;
    }
}

TEST_F(TweenTimingTest, LastFrameWritesTheEndValueExactlyAndThenLetsGo) {
    gauge.value = 0.7f;  // 0.7 + (0.1 - 0.7) * 1 is not quite 0.1 in floats
    const TweenHandle handle =
        gauge.TweenTo(tweens, 0.1f, 1.0f, TweenOptions().Easing(Ease::Linear));
    RunFrames(59);
    // One frame before the end the value is still short of 0.1, which shows that the exact landing
    // below comes from the last frame.
    EXPECT_NE(gauge.value, 0.1f);
    EXPECT_TRUE(tweens.IsActive(handle));

    RunFrame();
    EXPECT_EQ(gauge.value, 0.1f);
    EXPECT_FALSE(tweens.IsActive(handle));

    // A finished tween that still wrote its end value would pull this back to 0.1.
    gauge.value = 5.0f;
    RunFrames(3);
    EXPECT_EQ(gauge.value, 5.0f);
}

TEST_F(TweenTimingTest, DelayWaitsThenStartsFromTheValueAtThatMoment) {
    gauge.TweenTo(tweens, 1.0f, 1.0f, TweenOptions().Easing(Ease::Linear).Delay(0.5f));
    RunFrames(10);
    gauge.value = 0.5f;  // other code moves it while the tween waits
    // These 20 frames and the 10 before make up the 0.5 s delay, and the value set meanwhile is
    // left alone.
    RunFrames(20);
    EXPECT_EQ(gauge.value, 0.5f);

    RunFrames(30);  // half-way through its second: from 0.5 towards 1
    // Starting from 0.5, half of the remaining 0.5 gives 0.75; a start value read when the tween
    // was made, 0, would give 0.5 here.
    EXPECT_NEAR(gauge.value, 0.75f, Tolerance);
    RunFrames(30);
    EXPECT_EQ(gauge.value, 1.0f);
}

TEST_F(TweenTimingTest, WithoutAnEaseItUsesOutQuad) {
    EXPECT_EQ(DefaultEase, Ease::OutQuad);
    gauge.TweenTo(tweens, 1.0f, 1.0f);
    RunFrames(30);
    EXPECT_NEAR(gauge.value, 0.75f, Tolerance);  // 1 - (1 - t)^2 at t = 0.5
}

TEST_F(TweenTimingTest, OutElasticOvershootsTheEndThenSettlesOnIt) {
    gauge.TweenTo(tweens, 2.0f, 1.0f, TweenOptions().Easing(Ease::OutElastic));
    float highest = gauge.value;
    for (int frame = 0; frame < 60; ++frame) {
        RunFrame();
        highest = std::max(highest, gauge.value);
    }
    // The tween runs from 0 to 2, so passing 2.2 means overshooting by more than a tenth of the
    // way.
    EXPECT_GT(highest, 2.2f);
    EXPECT_EQ(gauge.value, 2.0f);
}

// Known points of the curves; a wrong curve behind a name shows here.
TEST(TweenEasing, CurvesPassThroughTheirKnownPoints) {
    struct Case {
        Ease ease;
        float progress;
        float expected;
    };
    // The points can be worked out by hand: OutQuint at 0.5 is 1 - 0.5^5 = 0.96875, and InOutCubic
    // at 0.25 is 4 * 0.25^3 = 0.0625. The in-out curves other than the sine are sampled off
    // centre, because at 0.5 they would all give 0.5.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Eased(c.ease, c.progress), c.expected, Tolerance)
            << "ease " << static_cast<int>(c.ease) << " at " << c.progress;
    }
}

TEST(TweenEasing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The loop counts up from zero to OutBounce, so a curve placed after OutBounce in the enum
    // would not be reached.
    for (int i = 0; i <= static_cast<int>(Ease::OutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(Eased(ease, 0.0f), 0.0f, 1e-6f) << "ease " << i;
        EXPECT_NEAR(Eased(ease, 1.0f), 1.0f, 1e-6f) << "ease " << i;
    }
}

// The same game time gives the same value whatever the frame rate.
struct SweepCase {
    int framesPerSecond;
    Ease ease;
};

class TweenFrameRateTest : public ::testing::TestWithParam<SweepCase> {
protected:
    Engine engine;
    Tweens& tweens = Tweens::Of(engine.GetScene());
    Gauge gauge;

    void RunSeconds(float seconds) {
        const int hz = GetParam().framesPerSecond;
        // Rounds to the nearest frame, as a product that falls just below a whole number would
        // lose a frame if it were cut off.
        const auto frames = static_cast<int>(std::lround(seconds * static_cast<float>(hz)));
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame(1.0f / static_cast<float>(hz));
        }
    }
};

TEST_P(TweenFrameRateTest, ValueDependsOnGameTimeOnly) {
    const Ease ease = GetParam().ease;
    // The 0.2 s delay comes off first: after 0.5 s in all the progress is 0.3, after 0.9 s it is
    // 0.7, and at 1.2 s the tween is done. At 30 frames a second those steps are 6, 9, 12 and 9
    // frames.
    gauge.TweenTo(tweens, 4.0f, 1.0f, TweenOptions().Easing(ease).Delay(0.2f));
    RunSeconds(0.2f);
    EXPECT_NEAR(gauge.value, 0.0f, Tolerance);
    RunSeconds(0.3f);
    EXPECT_NEAR(gauge.value, 4.0f * Eased(ease, 0.3f), Tolerance);
    RunSeconds(0.4f);
    EXPECT_NEAR(gauge.value, 4.0f * Eased(ease, 0.7f), Tolerance);
    RunSeconds(0.3f);
    EXPECT_EQ(gauge.value, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(TweenRates, TweenFrameRateTest,
                         ::testing::Values(SweepCase{30, Ease::Linear}, SweepCase{60, Ease::Linear},
                                           SweepCase{120, Ease::Linear},
                                           SweepCase{30, Ease::OutCubic},
                                           SweepCase{60, Ease::OutCubic},
                                           SweepCase{120, Ease::OutCubic}),
                         [](const auto& test) {
                             // Names must be unique within the suite. Any ease other than Linear
                             // is called OutCubic here, so adding a third one needs a name of its
                             // own.
                             return std::to_string(test.param.framesPerSecond) + "Hz_" +
                                    (test.param.ease == Ease::Linear ? "Linear" : "OutCubic");
                         });

}  // namespace
