/*
 * Checks that tweens which are already running, and those that finish, allocate no memory. Fifty
 * rounds start a mix of transform, float and delayed-call tweens, and a first stretch of frames
 * runs before the allocation counter is made.
 */
#include "platform/time/Tweens.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/SceneFixture.h"

#include <string>

namespace {

using namespace Platform;

class TweenAllocationTest : public Testing::SceneTest {
protected:
    Tweens& tweens = Tweens::Of(scene);
    float radii[50] = {};
    int completions = 0;
};

// Every kind of tween running, some finishing with an action, none starting.
TEST_F(TweenAllocationTest, RunningAndFinishingTweensAllocateNothing) {
    const auto count = [this] { ++completions; };
    for (int i = 0; i < 50; ++i) {
        Transform& parent = scene.CreateObject("Parent " + std::to_string(i)).GetTransform();
        Transform& child = scene.CreateObject("Child", &parent).GetTransform();
        const auto f = static_cast<float>(i);
        tweens.Move(parent, Vec3{f, 1.0f, 2.0f}, 10.0f);
        tweens.MoveLocal(child, Vec3{0.0f, f, 0.0f}, 10.0f,
                         TweenOptions().Easing(Ease::OutElastic).Delay(0.5f));
        tweens.MoveAxis(child, WorldAxis::Z, f, 1.0f + f * 0.02f, TweenOptions().OnComplete(count));
        tweens.Scale(child, Vec3{2.0f}, 10.0f, TweenOptions().Clock(TweenClock::Real));
        float& radius = radii[i];
        tweens.Float(
            TweenTarget::Unchecked(&radius), [&radius] { return radius; },
            [&radius](float r) { radius = r; }, 5.0f, 10.0f);
        tweens.CallAfter(1.0f + f * 0.02f, count, TweenClock::Real);
    }
    RunFrames(30);  // past the delays, the pool warmed up

    Testing::AllocationCounter counter;
    RunFrames(120);
    EXPECT_EQ(counter.Count(), 0u);
    // The MoveAxis tweens and delayed calls end between 1 s and 1 + 49 x 0.02 = 1.98 s, so both
    // sets of fifty finish inside the counted frames, 31 to 150.
    EXPECT_EQ(completions, 100);
    // Four tweens of 10 s in each round are still running: 4 x 50 = 200.
    EXPECT_EQ(tweens.ActiveCount(), 200u);
    EXPECT_GT(radii[49], 1.0f);
}

}  // namespace
