/*
 * Tests how tweens are controlled while they run: killing, completing, reusing slots, starting and
 * killing from within callbacks, and the loss of the target. Most tests use linear easing and
 * frames of 1/60 s, so a value can be worked out from the frames that have passed, and
 * LinearNoting records the frame of each completion in completedAt. An empty completedAt therefore
 * means that no completion action ran. Tests that destroy a target go on running frames or calling
 * the tweens afterwards, to catch a late write or action.
 */
#include "platform/time/Tweens.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Platform;
using ::testing::ElementsAre;

constexpr float Tolerance = 1e-4f;

TweenOptions Linear() { return TweenOptions().Easing(Ease::Linear); }

// A ring whose radius the tweens drive; it dies with its object.
class Ring : public Component {
public:
    float radius = 1.0f;

    TweenHandle Grow(Tweens& tweens, float end, float seconds, TweenOptions options = {}) {
        // The callbacks hold a bare pointer to the ring. Passing the ring as the target is what
        // ties the tween to its lifetime.
        return tweens.Float(
            *this, [this] { return radius; }, [this](float r) { radius = r; }, end, seconds,
            std::move(options));
    }
};

class TweenControlTest : public Testing::SceneTest {
protected:
    Tweens& tweens = Tweens::Of(scene);
    // Declared ahead of the ring and transform, which are initialised from it.
    SceneObject& object = scene.CreateObject("Ring");
    Ring& ring = object.AddComponent<Ring>();
    Transform& transform = object.GetTransform();
    std::vector<std::int64_t> completedAt;

    TweenAction NoteCompletion() {
        return [this] { completedAt.push_back(engine.Clock().FrameCount()); };
    }
    TweenOptions LinearNoting() {
        return TweenOptions().Easing(Ease::Linear).OnComplete(NoteCompletion());
    }
};

TEST_F(TweenControlTest, CompletionActionRunsOnceInTheFrameTheTweenEnds) {
    // 0.5 s is 30 frames, so the action runs in frame 30, and the 15 further frames show that it
    // does not run twice.
    ring.Grow(tweens, 3.0f, 0.5f, LinearNoting());
    RunFrames(45);
    EXPECT_THAT(completedAt, ElementsAre(30));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenControlTest, KillStopsWhereItIsWithoutTheCompletionAction) {
    const TweenHandle handle = ring.Grow(tweens, 3.0f, 1.0f, LinearNoting());
    RunFrames(30);
    tweens.Kill(handle);
    RunFrames(60);
    // Half of the second has passed at the kill, so the radius stands halfway from 1 to 3, and 60
    // more frames leave it there.
    EXPECT_NEAR(ring.radius, 2.0f, Tolerance);
    EXPECT_TRUE(completedAt.empty());
    EXPECT_FALSE(tweens.IsActive(handle));
}

TEST_F(TweenControlTest, CompleteJumpsToTheEndAndRunsTheActionOnce) {
    // The delay lasts 30 frames and Complete comes after 10, so the end value has to be written by
    // a tween that has not begun to move.
    const TweenHandle handle = ring.Grow(tweens, 3.0f, 1.0f, LinearNoting().Delay(0.5f));
    RunFrames(10);
    tweens.Complete(handle);
    EXPECT_EQ(ring.radius, 3.0f);
    EXPECT_THAT(completedAt, ElementsAre(10));
    RunFrames(120);
    // The tween is over by now, so its handle must do nothing and not run the action again.
    tweens.Complete(handle);
    EXPECT_THAT(completedAt, ElementsAre(10));
}

TEST_F(TweenControlTest, AnOldHandleDoesNotReachTheTweenThatReusedItsSlot) {
    const TweenHandle first = ring.Grow(tweens, 3.0f, 1.0f);
    tweens.Kill(first);
    RunFrame();  // the slot is let go here
    const TweenHandle second = ring.Grow(tweens, 3.0f, 1.0f);
    // The rest only means something if the slot was reused. The index is then the same, so the
    // handles must be told apart by something else.
    ASSERT_EQ(second.index, first.index);
    tweens.Kill(first);
    tweens.Complete(first);
    EXPECT_TRUE(tweens.IsActive(second));
    EXPECT_FALSE(tweens.IsActive(TweenHandle{}));
}

class TweenKillAllTest : public TweenControlTest {
protected:
    SceneObject& other = scene.CreateObject("Other");

    // Leaves the three tweens halfway through their 60 frames, two on the transform and one on the
    // other object.
    void StartOnBoth() {
        tweens.Move(transform, Vec3{10.0f, 0.0f, 0.0f}, 1.0f, LinearNoting());
        tweens.Scale(transform, Vec3{2.0f}, 1.0f, LinearNoting());
        tweens.Move(other.GetTransform(), Vec3{0.0f, 10.0f, 0.0f}, 1.0f, LinearNoting());
        RunFrames(30);
    }
};

TEST_F(TweenKillAllTest, KillAllStopsEveryTweenOnThatTargetOnly) {
    StartOnBoth();
    tweens.KillAll(&transform);
    RunFrames(60);
    EXPECT_NEAR(transform.GetPosition().x, 5.0f, Tolerance);
    EXPECT_NEAR(transform.GetLocalScale().x, 1.5f, Tolerance);
    EXPECT_EQ(other.GetTransform().GetPosition().y, 10.0f);
    // One entry, from the other object's tween reaching its end in frame 60.
    EXPECT_THAT(completedAt, ElementsAre(60));
}

TEST_F(TweenKillAllTest, CompleteAllFinishesEveryTweenOnThatTargetOnly) {
    StartOnBoth();
    tweens.CompleteAll(&transform);
    EXPECT_EQ(transform.GetPosition().x, 10.0f);
    EXPECT_EQ(transform.GetLocalScale(), Vec3{2.0f});
    EXPECT_NEAR(other.GetTransform().GetPosition().y, 5.0f, Tolerance);
    // Both actions ran within the call, while the clock still showed frame 30.
    EXPECT_THAT(completedAt, ElementsAre(30, 30));
}

TEST_F(TweenKillAllTest, CompleteAllLeavesTweensItsActionsStart) {
    tweens.Move(transform, Vec3{10.0f, 0.0f, 0.0f}, 1.0f, TweenOptions().OnComplete([this] {
        // Started on the very target that is being completed. If the call took this one in as
        // well, the position would jump to 20.
        tweens.Move(transform, Vec3{20.0f, 0.0f, 0.0f}, 1.0f, LinearNoting());
    }));
    tweens.CompleteAll(&transform);
    EXPECT_EQ(transform.GetPosition().x, 10.0f);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    RunFrames(60);
    EXPECT_EQ(transform.GetPosition().x, 20.0f);
}

// Under AddressSanitizer a write through the dead ring or transform fails here.
TEST_F(TweenControlTest, DestroyedTargetStopsItsTweensUntouched) {
    int writes = 0;
    tweens.Float(
        ring, [this] { return ring.radius; },
        [this, &writes](float r) {
            ring.radius = r;
            ++writes;
        },
        3.0f, 1.0f, LinearNoting());
    tweens.Move(transform, Vec3{10.0f}, 1.0f, LinearNoting());
    // The ring as the last argument ties the call to it. It would be due in frame 30, long after
    // the object has gone.
    tweens.CallAfter(0.5f, NoteCompletion(), TweenClock::Game, ring);
    RunFrames(10);
    scene.Destroy(object);
    RunFrame();  // the tweens still run in the frame of the call; the object goes at its end
    // Counted after the frame in which the object went, so writes made while it still existed are
    // not held against the tween.
    const int writesBeforeTheEnd = writes;
    RunFrames(60);
    EXPECT_EQ(writes, writesBeforeTheEnd);
    EXPECT_TRUE(completedAt.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenControlTest, DestroyedTargetIsNotWrittenByCompleteOrCompleteAll) {
    const TweenHandle grow = ring.Grow(tweens, 3.0f, 1.0f, LinearNoting());
    tweens.Move(transform, Vec3{10.0f}, 1.0f, LinearNoting());
    // Goes at once and not at the end of a frame, so the calls below meet tweens whose target is
    // already gone.
    scene.DestroyImmediate(object);
    tweens.Complete(grow);
    // Only the address is passed, to pick out the tweens; there is no transform behind it any
    // more.
    tweens.CompleteAll(&transform);
    EXPECT_TRUE(completedAt.empty());
    EXPECT_FALSE(tweens.IsActive(grow));
}

TEST_F(TweenControlTest, TweenStartedByACompletionActionRunsFromWhereTheFirstEnded) {
    tweens.MoveAxis(transform, WorldAxis::X, 10.0f, 0.5f,
                    TweenOptions().Easing(Ease::Linear).OnComplete([this] {
                        tweens.MoveAxis(transform, WorldAxis::X, 20.0f, 0.5f, LinearNoting());
                    }));
    RunFrames(30);
    EXPECT_EQ(transform.GetPosition().x, 10.0f);
    RunFrames(15);  // the second one starts in the frame after the first ends
    // 15 of the second tween's 30 frames have passed, halfway from 10 to 20. Starting from
    // anywhere but 10 would give another value.
    EXPECT_NEAR(transform.GetPosition().x, 15.0f, Tolerance);
    RunFrames(15);
    EXPECT_EQ(transform.GetPosition().x, 20.0f);
    EXPECT_THAT(completedAt, ElementsAre(60));
}

// More tweens than the pool has room for, started mid-walk, and a running
// tween killed by another's action before the walk reaches it.
TEST_F(TweenControlTest, CompletionActionsMayStartManyAndKillOthers) {
    std::vector<TweenHandle> started;
    // Filled in after the call below is set up. The action captures it by reference and so sees
    // the later handle.
    TweenHandle victim;
    tweens.CallAfter(0.1f, [&] {
        tweens.Kill(victim);
        for (int i = 0; i < 300; ++i) {
            started.push_back(tweens.CallAfter(0.1f, NoteCompletion()));
        }
    });
    victim = ring.Grow(tweens, 3.0f, 1.0f, LinearNoting());
    RunFrames(6);
    EXPECT_FALSE(tweens.IsActive(victim));
    EXPECT_EQ(started.size(), 300u);
    // The calls begin in frame 6 with a delay of six frames, so the 300 run out by frame 12.
    RunFrames(6);
    EXPECT_EQ(completedAt.size(), 300u);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenControlTest, SetterMayKillItsOwnTween) {
    // Declared on its own because the setter captures it by reference, before Float has returned
    // the value to put in it.
    TweenHandle handle;
    handle = tweens.Float(
        ring, [this] { return ring.radius; },
        [&](float r) {
            ring.radius = r;
            if (r >= 2.0f) {
                tweens.Kill(handle);
            }
        },
        3.0f, 1.0f, LinearNoting());
    RunFrames(60);
    // The radius grows by 2/60, about 0.033, a frame, so the first value to reach 2 may lie a step
    // beyond it.
    EXPECT_NEAR(ring.radius, 2.0f, 0.05f);
    EXPECT_TRUE(completedAt.empty());
}

TEST_F(TweenControlTest, AxisTweenLeavesTheOtherCoordinatesToOtherCode) {
    class Drifter : public Component {
    protected:
        // Moves x by 1 every frame while the tween drives z. A tween that wrote back a whole
        // position saved at its start would undo this.
        void OnUpdate() override {
            GetTransform().SetPosition(GetTransform().GetPosition() + Vec3{1.0f, 0.0f, 0.0f});
        }
    };
    transform.SetPosition(Vec3{0.0f, 3.0f, 0.0f});
    object.AddComponent<Drifter>();
    tweens.MoveAxis(transform, WorldAxis::Z, 10.0f, 1.0f, TweenOptions().Easing(Ease::Linear));
    RunFrames(30);
    EXPECT_NEAR(transform.GetPosition().z, 5.0f, Tolerance);
    RunFrames(30);
    // After 60 frames x is 60 from the drifting, y is still 3 and z has reached 10.
    EXPECT_EQ(transform.GetPosition(), (Vec3{60.0f, 3.0f, 10.0f}));
}

// World and local tweens under a parent that is away from the origin.
TEST_F(TweenControlTest, TransformTweensDriveTheirOwnProperty) {
    using Start = TweenHandle (*)(Tweens&, Transform&, Vec3 end);
    struct Case {
        const char* name;
        Start start;
        // Reads the property that the tween drives, so start, middle and end are measured in the
        // same space.
        Vec3 (*read)(const Transform&);
    };
    const Case cases[] = {
        {"Move", [](Tweens& t, Transform& x, Vec3 e) { return t.Move(x, e, 1.0f, Linear()); },
         [](const Transform& t) { return t.GetPosition(); }},
        {"MoveLocal",
         [](Tweens& t, Transform& x, Vec3 e) { return t.MoveLocal(x, e, 1.0f, Linear()); },
         [](const Transform& t) { return t.GetLocalPosition(); }},
        {"Scale", [](Tweens& t, Transform& x, Vec3 e) { return t.Scale(x, e, 1.0f, Linear()); },
         [](const Transform& t) { return t.GetLocalScale(); }},
    };
    SceneObject& parent = scene.CreateObject("Parent");
    // Sets world and local apart: a child at local 2, 2, 2 begins at 102, 2, 2 in the world. Move
    // is halfway at 53, 4, 5 and MoveLocal at 3, 4, 5, so mixing up the spaces shows.
    parent.GetTransform().SetPosition(Vec3{100.0f, 0.0f, 0.0f});
    for (const Case& c : cases) {
        Transform& child = scene.CreateObject(c.name, &parent.GetTransform()).GetTransform();
        child.SetLocalPosition(Vec3{2.0f});
        child.SetLocalScale(Vec3{2.0f});
        const Vec3 start = c.read(child);
        const Vec3 end{4.0f, 6.0f, 8.0f};
        c.start(tweens, child, end);
        RunFrames(30);
        EXPECT_LT(glm::length(c.read(child) - (start + end) * 0.5f), Tolerance) << c.name;
        RunFrames(30);
        // Tighter than at the halfway point, since a finished tween should rest on its end value.
        EXPECT_LT(glm::length(c.read(child) - end), 1e-5f) << c.name;
    }
}

}  // namespace
