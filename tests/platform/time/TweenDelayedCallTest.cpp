/*
 * Checks delayed calls and tweens against the two clocks they can follow: game time, which the
 * engine's time scale speeds up, slows or stops, and real time, which ignores it. Note() makes a
 * callback that stores the current frame count in calledAt, so a test learns both whether a call
 * fired and in which frame. A test registers its calls, steps the engine and then reads what was
 * recorded.
 */
#include "platform/time/Tweens.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TweenDelayedCallTest : public Testing::SceneTest {
protected:
    Tweens& tweens = Tweens::Of(scene);
    std::vector<std::int64_t> calledAt;

    TweenAction Note() {
        return [this] { calledAt.push_back(engine.Clock().FrameCount()); };
    }
};

TEST_F(TweenDelayedCallTest, WhilePausedOnlyTheRealTimeCallFires) {
    std::vector<const char*> fired;
    tweens.CallAfter(0.5f, [&] { fired.push_back("game"); });
    tweens.CallAfter(
        0.5f, [&] { fired.push_back("real"); }, TweenClock::Real);
    engine.SetTimeScale(0.0f);
    RunFrames(120);
    EXPECT_THAT(fired, ElementsAre("real"));
}

TEST_F(TweenDelayedCallTest, FiresInTheFrameItsClockReachesTheDelay) {
    struct Case {
        float timeScale;
        TweenClock clock;
        std::int64_t expectedFrame;
    };
    // At 60 frames a second 0.25 s is 15 frames. Scale 2 makes that 7.5 on the game clock, and the
    // call waits for the whole frame that reaches it, the 8th; on the real clock it stays at 15.
    const Case cases[] = {
        {1.0f, TweenClock::Game, 15}, {2.0f, TweenClock::Game, 8},  {0.5f, TweenClock::Game, 30},
        {2.0f, TweenClock::Real, 15}, {0.5f, TweenClock::Real, 15},
    };
    for (const Case& c : cases) {
        engine.SetTimeScale(c.timeScale);
        calledAt.clear();
        // The engine's frame count carries on from case to case, so frames are measured from here.
        const std::int64_t start = engine.Clock().FrameCount();
        tweens.CallAfter(0.25f, Note(), c.clock);
        RunFrames(40);
        ASSERT_EQ(calledAt.size(), 1u) << "time scale " << c.timeScale;
        EXPECT_EQ(calledAt[0] - start, c.expectedFrame) << "time scale " << c.timeScale;
    }
}

TEST_F(TweenDelayedCallTest, RealTimeTweenRunsWhilePausedAndAGameTimeOneWaits) {
    float hudAlpha = 1.0f;
    float worldAlpha = 1.0f;
    const auto fade = [&](float& alpha, TweenClock clock) {
        tweens.Float(
            TweenTarget::Unchecked(&alpha), [&alpha] { return alpha; },
            [&alpha](float a) { alpha = a; }, 0.0f, 0.5f, TweenOptions().Clock(clock));
    };
    fade(hudAlpha, TweenClock::Real);
    fade(worldAlpha, TweenClock::Game);
    engine.SetTimeScale(0.0f);
    RunFrames(30);
    EXPECT_EQ(hudAlpha, 0.0f);
    EXPECT_EQ(worldAlpha, 1.0f);
}

TEST_F(TweenDelayedCallTest, KillDropsItAndCompleteCallsItAtOnce) {
    const TweenHandle dropped = tweens.CallAfter(0.25f, Note());
    const TweenHandle hurried = tweens.CallAfter(0.25f, Note());
    RunFrame();
    tweens.Kill(dropped);
    tweens.Complete(hurried);
    // The 1 is the count after the single frame above: Complete ran the callback without waiting
    // for another frame.
    EXPECT_THAT(calledAt, ElementsAre(1));
    RunFrames(30);
    EXPECT_THAT(calledAt, ElementsAre(1));
}

TEST_F(TweenDelayedCallTest, DroppedWhenItsTargetDiesFirst) {
    SceneObject& banner = scene.CreateObject("Banner");
    tweens.CallAfter(0.25f, Note(), TweenClock::Real, banner);
    RunFrame();
    scene.Destroy(banner);
    RunFrames(30);
    EXPECT_THAT(calledAt, IsEmpty());
}

}  // namespace
