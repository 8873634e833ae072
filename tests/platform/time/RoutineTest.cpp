/*
 * Tests coroutines and delayed calls that components start and the engine resumes frame by frame.
 * The Ticker component notes each step with the frame it happened in, such as "tick@2", so a test
 * can compare the whole timeline at once. StartRoutine runs a routine straight to its first wait
 * and later frames carry it on, which is why tests that run one frame first see their first step
 * in frame 1. What ends a routine early is covered too: hiding or destroying its object, stopping
 * it, or an exception.
 */
#include "platform/diagnostics/DebugLog.h"
#include "platform/scene/Ref.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <stdexcept>

using Platform::NextFrame;
using Platform::Routine;
using Platform::WaitSeconds;
using ::testing::ElementsAre;

namespace {

// Logs the frame numbers at which its routines reach each step.
class Ticker : public Platform::Component {
public:
    std::vector<std::string> steps;

    std::int64_t Frame() const { return Time().FrameCount(); }
    void Note(const std::string& what) { steps.push_back(what + "@" + std::to_string(Frame())); }

    // Waits once after each tick, so "done" comes one frame after the last one: three ticks from
    // frame 1 finish in frame 4.
    Routine EveryFrame(int count) {
        for (int i = 0; i < count; ++i) {
            Note("tick");
            co_await NextFrame{};
        }
        Note("done");
    }

    Routine Wait(float seconds) {
        Note("start");
        co_await WaitSeconds{seconds};
        Note("woke");
    }

    Routine HideSelfThenContinue() {
        Note("hiding");
        // Hiding does not cut the body short. It runs on to the next co_await, and there the
        // routine ends.
        GetSceneObject().SetActive(false);
        co_await NextFrame{};
        Note("never");
    }

    Routine Throws() {
        // Waits first, so that the exception comes out of a frame and not out of StartRoutine.
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }

    void Explode() { Note("explode"); }
};

class RoutineTest : public Testing::SceneTest {
protected:
    Ticker& ticker = scene.CreateObject("Ticker").AddComponent<Ticker>();
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOncePerFrame) {
    RunFrame();
    ticker.StartRoutine(ticker.EveryFrame(3));
    EXPECT_THAT(ticker.steps, ElementsAre("tick@1"));
    RunFrames(3);
    EXPECT_THAT(ticker.steps, ElementsAre("tick@1", "tick@2", "tick@3", "done@4"));
}

TEST_F(RoutineTest, WaitsForScaledGameTime) {
    // From frame 1, 0.25 s at normal speed wakes in 1 + 15 = 16, and at half speed in 1 + 30 = 31.
    // At double speed 1 s takes 30 frames, which is 31 again. A wait of zero still lasts until the
    // next frame, 2.
    struct Case {
        float seconds;
        float timeScale;
        std::int64_t wakeFrame;
    };
    // Started in frame 1; 1/60 s frames, so 0.25 s of game time is 15 frames.
    for (const Case c : {Case{0.25f, 1.0f, 16}, Case{0.25f, 0.5f, 31}, Case{0.0f, 1.0f, 2},
                         Case{1.0f, 2.0f, 31}}) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at scale " << c.timeScale);
        // An engine for each case, so the frame count and time scale start afresh.
        Platform::Engine local;
        Ticker& t = local.GetScene().CreateObject("T").AddComponent<Ticker>();
        local.SetTimeScale(c.timeScale);
        local.RunFrame(FrameSeconds);
        t.StartRoutine(t.Wait(c.seconds));
        // The limit of 100 frames turns a routine that does not wake into a failed comparison
        // instead of an endless loop.
        while (t.steps.size() < 2 && t.Frame() < 100) {
            local.RunFrame(FrameSeconds);
        }
        EXPECT_THAT(t.steps, ElementsAre("start@1", "woke@" + std::to_string(c.wakeFrame)));
    }
}

TEST_F(RoutineTest, StopsWhenItsObjectIsHiddenOrDestroyed) {
    RunFrame();
    const auto handle = ticker.StartRoutine(ticker.EveryFrame(100));
    RunFrame();
    ticker.GetSceneObject().SetActive(false);
    // The routine is gone as soon as the object is hidden, with no frame in between.
    EXPECT_FALSE(scene.Routines().IsRunning(handle));
    ticker.GetSceneObject().SetActive(true);
    RunFrames(2);
    EXPECT_THAT(ticker.steps, ElementsAre("tick@1", "tick@2")) << "showing does not restart it";

    ticker.StartRoutine(ticker.EveryFrame(100));
    scene.Destroy(ticker.GetSceneObject());
    RunFrames(2);  // the routine must not touch the destroyed component
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(RoutineTest, DisablingOnlyTheComponentKeepsItsRoutinesRunning) {
    // No frame has run yet, so the first tick falls in frame 0.
    ticker.StartRoutine(ticker.EveryFrame(2));
    ticker.SetEnabled(false);
    RunFrames(2);
    EXPECT_THAT(ticker.steps, ElementsAre("tick@0", "tick@1", "done@2"));
}

TEST_F(RoutineTest, RoutineThatHidesItsOwnObjectEndsAtItsWait) {
    RunFrame();
    const auto handle = ticker.StartRoutine(ticker.HideSelfThenContinue());
    // The routine hid the object and reached its wait inside StartRoutine, so it had already ended
    // when the handle came back.
    EXPECT_FALSE(scene.Routines().IsRunning(handle));
    ticker.GetSceneObject().SetActive(true);
    RunFrames(2);
    EXPECT_THAT(ticker.steps, ElementsAre("hiding@1"));
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatRun) {
    RunFrame();
    const auto first = ticker.StartRoutine(ticker.EveryFrame(3));
    // 0.05 s is three frames, so this one wakes in frame 1 + 3 = 4 although the other run is
    // stopped.
    ticker.StartRoutine(ticker.Wait(0.05f));
    ticker.StopRoutine(first);
    ticker.StopRoutine({});  // stopping no routine is harmless
    RunFrames(4);
    EXPECT_THAT(ticker.steps, ElementsAre("tick@1", "start@1", "woke@4"));
}

TEST_F(RoutineTest, CannotStartOnAHiddenObject) {
    ticker.GetSceneObject().SetActive(false);
    // Has to exist before the refused start, so that the line it logs is caught and can be
    // counted.
    Platform::DebugLog::Capture log;
    EXPECT_FALSE(ticker.StartRoutine(ticker.EveryFrame(1)));
    EXPECT_EQ(log.Lines().size(), 1u);
    // Calling EveryFrame only creates the routine; had its body begun there, a tick would be noted
    // in spite of the refusal.
    EXPECT_TRUE(ticker.steps.empty());
}

TEST_F(RoutineTest, AFailureInsideARoutineReachesTheFrameAndEndsThatRoutine) {
    RunFrame();
    ticker.StartRoutine(ticker.Throws());
    // The exception passes through RunFrame to the caller. The failed routine must not be resumed
    // afterwards, which the two quiet frames below show.
    EXPECT_THROW(RunFrame(), std::runtime_error);
    EXPECT_NO_THROW(RunFrames(2));
}

TEST_F(RoutineTest, DelayedCallRunsOnceAfterItsDelay) {
    RunFrame();
    ticker.CallAfter<&Ticker::Explode>(0.1f);  // six frames of 1/60 s
    RunFrames(10);
    EXPECT_THAT(ticker.steps, ElementsAre("explode@7"));
}

TEST_F(RoutineTest, DelayedCallIsDroppedWhenItsComponentIsDestroyed) {
    // Would be due after three frames, well within the ten that run after the object is gone.
    ticker.CallAfter<&Ticker::Explode>(0.05f);
    scene.Destroy(ticker.GetSceneObject());
    RunFrames(10);
    EXPECT_EQ(scene.ObjectCount(), 0u);  // reaching here without touching freed memory
}

TEST_F(RoutineTest, DelayedCallStillRunsOnAHiddenObject) {
    // Unlike a routine, the call survives hiding. A delay of zero still means the next frame and
    // not at once.
    ticker.CallAfter<&Ticker::Explode>(0.0f);
    ticker.GetSceneObject().SetActive(false);
    RunFrame();
    EXPECT_THAT(ticker.steps, ElementsAre("explode@1"));
}

}  // namespace
