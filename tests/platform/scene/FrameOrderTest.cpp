/*
 * Each engine step appends a line to one shared list, and the tests compare that list with the
 * order a frame must keep: input, first frames, physics, updates, routines, tweens, poses, late
 * updates, solving, disables and frame end. The doubles write through a global pointer, which has
 * to be set before one of them runs; the fixture aims it at its inherited list, and the timings
 * test at a local one. Further tests run engines of their own to check physics step counts,
 * service lifetime, systems added in mid-step and timings.
 */
#include "platform/time/Routine.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <memory>
#include <vector>

using Platform::Routine;
using ::testing::ElementsAre;

namespace {

// Null outside a test. Note dereferences it unchecked, so the list must stay alive until the last
// double has logged, including those that log while an engine is torn down.
std::vector<std::string>* frameLog = nullptr;

void Note(std::string what) { frameLog->push_back(std::move(what)); }

class LoggingInput : public Platform::InputSource {
public:
    void Poll(std::int64_t, Platform::InputState& input) override {
        Note("input");
        // The release comes first so that the press is a change from up to down; the order test
        // expects G in the update of both its frames.
        input.ReleaseKey(Platform::Key::G);  // a fresh tap every frame
        input.PressKey(Platform::Key::G);
    }
};

class LoggingSystem : public Platform::FrameSystem {
public:
    // to_string prints six decimals, so a step of 1/120 reads 0.008333. The step count test
    // recognises these entries by their "sim" prefix.
    void OnPhysicsSimulate(float step) override { Note("simulate " + std::to_string(step)); }
    void OnTweenStep() override { Note("tweens"); }
    void OnPoseStep() override { Note("poses"); }
    void OnSolveStep() override { Note("solve"); }
    void OnFrameEnd() override { Note("frame end"); }
};

// Takes part in every moment and reports what the frame clock says there.
class Everything : public Platform::Component {
public:
    // The body logs before it waits, so the first entry appears as soon as StartRoutine is called
    // and each later one when a frame resumes it.
    Routine EveryFrame() {
        while (true) {
            Note("routine");
            co_await Platform::NextFrame{};
        }
    }

protected:
    void OnFirstFrame() override {
        Note("first frame");
        StartRoutine(EveryFrame());
    }
    // Inside a physics step the clock's DeltaTime is the fixed step, 0.008333 here, while OnUpdate
    // in the same frame reads 0.016667.
    void OnPhysicsStep() override { Note("physics dt=" + std::to_string(Time().DeltaTime())); }
    void OnUpdate() override {
        const bool g = GetScene().GetEngine().Input().GetKeyDown(Platform::Key::G);
        Note("update dt=" + std::to_string(Time().DeltaTime()) + (g ? " G" : ""));
    }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
};

class FrameOrderTest : public Testing::SceneTest {
protected:
    FrameOrderTest() { frameLog = &calls; }
    // This runs before the base fixture and its engine go, so a logging component must not be left
    // in the scene: its disable would write through null.
    ~FrameOrderTest() override { frameLog = nullptr; }

    LoggingInput input;
    LoggingSystem system;
};

TEST_F(FrameOrderTest, AFrameRunsItsStepsInOrder) {
    engine.SetInputSource(&input);
    scene.AddSystem(system);
    Platform::SceneObject& object = scene.CreateObject("Everything");
    object.AddComponent<Everything>();

    RunFrame();
    // A frame of 1/60 s holds two steps of 1/120 s, hence two physics and simulate pairs before
    // the update. The routine logs straight after the first frame because it is started there.
    EXPECT_THAT(TakeCalls(), ElementsAre("input", "first frame", "routine", "physics dt=0.008333",
                                         "simulate 0.008333", "physics dt=0.008333",
                                         "simulate 0.008333", "update dt=0.016667 G", "tweens",
                                         "poses", "late", "solve", "frame end"));

    // Destroy is deferred: the object still takes part in the whole next frame and is disabled
    // after the solve step. Its routine now resumes after the update, not before physics as when
    // it started.
    scene.Destroy(object);
    RunFrame();
    EXPECT_THAT(TakeCalls(),
                ElementsAre("input", "physics dt=0.008333", "simulate 0.008333",
                            "physics dt=0.008333", "simulate 0.008333", "update dt=0.016667 G",
                            "routine", "tweens", "poses", "late", "solve", "disable", "frame end"));
    // The system is a member of this fixture and dies before the base's engine, so the scene has
    // to let go of it here.
    scene.RemoveSystem(system);
}

// Scaled frame time is saved up and spent in whole steps. At 1/90 s per frame and 1/60 s per step,
// each frame adds two thirds of a step: 0.67 gives none, 1.33 gives one, the remaining 0.33 grows
// to 1.0 and gives one, then 0.67 gives none again. A 1 s frame capped at 1/3 s gives 20.
TEST_F(FrameOrderTest, PhysicsStepsFollowScaledGameTime) {
    struct Case {
        float frameSeconds;
        float timeScale;
        float step;
        // The length of this list also sets how many frames the case runs.
        std::vector<int> stepsPerFrame;
    };
    const Case cases[] = {
        {1.0f / 60.0f, 1.0f, 1.0f / 120.0f, {2, 2, 2, 2}},
        {1.0f / 60.0f, 0.5f, 1.0f / 120.0f, {1, 1, 1, 1}},
        {1.0f / 60.0f, 0.0f, 1.0f / 120.0f, {0, 0, 0, 0}},
        {1.0f / 90.0f, 1.0f, 1.0f / 60.0f, {0, 1, 1, 0}},  // a step every 1.5 frames
        {1.0f, 1.0f, 1.0f / 60.0f, {20, 20}},              // long frames are capped at 1/3 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameSeconds << " s frames at scale " << c.timeScale);
        // A new engine for each case, so that no unspent time from the case before shifts the
        // counts.
        Platform::Engine local;
        local.SetTimeScale(c.timeScale);
        local.SetFixedDeltaTime(c.step);
        LoggingSystem counter;
        local.GetScene().AddSystem(counter);
        std::vector<int> counts;
        for (std::size_t frame = 0; frame < c.stepsPerFrame.size(); ++frame) {
            calls.clear();
            local.RunFrame(c.frameSeconds);
            // One "simulate" entry is logged per physics step, so counting the prefix counts
            // steps; tweens, poses and the other entries don't match it.
            counts.push_back(static_cast<int>(std::count_if(
                calls.begin(), calls.end(), [](const auto& s) { return s.starts_with("sim"); })));
        }
        EXPECT_EQ(counts, c.stepsPerFrame);
        local.GetScene().RemoveSystem(counter);
    }
}

TEST_F(FrameOrderTest, ClockKeepsGameAndRealTimeApart) {
    engine.SetTimeScale(0.5f);
    // Sixty frames make one real second and, at half scale, half a second of game time. The
    // tolerances allow for rounding in the sums.
    RunFrames(60);
    const Platform::FrameClock& clock = engine.Clock();
    EXPECT_EQ(clock.FrameCount(), 60);
    EXPECT_NEAR(clock.Time(), 0.5, 1e-5);
    EXPECT_NEAR(clock.UnscaledTime(), 1.0, 1e-5);
    EXPECT_NEAR(clock.DeltaTime(), FrameSeconds * 0.5f, 1e-7);
    EXPECT_NEAR(clock.UnscaledDeltaTime(), FrameSeconds, 1e-7);
}

TEST_F(FrameOrderTest, KeysLastOneFrame) {
    // Opens an input frame by hand so that the press is visible before an engine frame has run.
    // The key isn't released afterwards: it is the next frame alone that ends GetKeyDown.
    engine.Input().BeginFrame();
    engine.Input().PressKey(Platform::Key::H);
    EXPECT_TRUE(engine.Input().GetKeyDown(Platform::Key::H));
    RunFrame();
    EXPECT_FALSE(engine.Input().GetKeyDown(Platform::Key::H));
}

}  // namespace

namespace {

TEST_F(FrameOrderTest, LoadingASceneReplacesTheCurrentOneFromTheNextFrame) {
    std::vector<std::string> loaded;
    engine.SetSceneLoader([&loaded](Platform::Scene& fresh, const std::string& name) {
        loaded.push_back(name);
        fresh.CreateObject("Loaded").AddComponent<Testing::Recorder>("new");
    });
    scene.CreateObject("Old").AddComponent<Testing::Recorder>("old");
    RunFrame();
    // Drops the entries of the setup frame, so that the next TakeCalls holds just the frame in
    // which the scenes change.
    TakeCalls();

    engine.LoadScene("Game");
    EXPECT_EQ(&engine.GetScene(), &scene) << "nothing changes before the frame ends";
    // The old scene still gets its full update in this frame, is then disabled, and the loader
    // fills the new one. From here on the current scene must be asked of the engine, since the
    // fixture's reference names the old one.
    RunFrame();
    EXPECT_THAT(loaded, ElementsAre("Game"));
    EXPECT_EQ(engine.GetScene().GetName(), "Game");
    const auto frame = TakeCalls();
    EXPECT_THAT(frame, testing::IsSupersetOf({"old.Update", "old.Disable", "new.Create"}));
    EXPECT_THAT(frame, testing::Not(testing::Contains("new.Update")));
    RunFrame();
    EXPECT_THAT(TakeCalls(), testing::Contains("new.FirstFrame"));
}

}  // namespace

namespace {

// A service the scene makes on first use: it joins the frame and leaves it when the
// scene goes, after every object has been disabled.
class PoseService : public Platform::FrameSystem {
public:
    // Joining in the constructor and leaving in the destructor ties the scene's reference to this
    // object to its lifetime.
    explicit PoseService(Platform::Scene& scene) : _scene(scene) { scene.AddSystem(*this); }
    ~PoseService() override {
        _scene.RemoveSystem(*this);
        Note("service gone");
    }
    void OnPoseStep() override { Note("service poses"); }

private:
    Platform::Scene& _scene;
};

class UsesService : public Platform::Component {
protected:
    void OnDisable() override { Note("user disabled"); }
};

TEST_F(FrameOrderTest, AServiceIsMadeOnceAndOutlivesTheObjects) {
    {
        // The block ends this engine's life before the log is compared, so the entries made during
        // teardown are in the list.
        Platform::Engine own;
        Platform::Scene& first = own.GetScene();
        PoseService& service = first.GetService<PoseService>();
        EXPECT_EQ(&first.GetService<PoseService>(), &service);
        first.CreateObject("User").AddComponent<UsesService>();
        own.RunFrame(FrameSeconds);
        own.ReplaceScene("Next");
    }
    EXPECT_THAT(TakeCalls(), ElementsAre("service poses", "user disabled", "service gone"));
}

// A system that, in its tween step, brings many more into the scene, as a tween's
// completion showing the first canvas would: enough to move the list in memory.
class CrowdingSystem : public Platform::FrameSystem {
public:
    explicit CrowdingSystem(Platform::Scene& scene) : _scene(scene) { scene.AddSystem(*this); }
    // The joined systems are freed after this body has run, so each must leave the scene here
    // first.
    ~CrowdingSystem() override {
        _scene.RemoveSystem(*this);
        for (auto& added : joined) {
            _scene.RemoveSystem(*added);
        }
    }
    void OnTweenStep() override {
        // The size check makes this a one-time crowd: the first tween step adds 64 and later ones
        // add none.
        for (int i = 0; i < 64 && joined.size() < 64; ++i) {
            joined.push_back(std::make_unique<Counting>());
            _scene.AddSystem(*joined.back());
        }
    }

    struct Counting : Platform::FrameSystem {
        void OnTweenStep() override { ++tweenSteps; }
        int tweenSteps = 0;
    };
    std::vector<std::unique_ptr<Counting>> joined;

private:
    Platform::Scene& _scene;
};

TEST_F(FrameOrderTest, SystemsJoiningDuringAStepTakePartFromThatStepOn) {
    Platform::Engine own;
    CrowdingSystem& crowd = own.GetScene().GetService<CrowdingSystem>();
    own.RunFrame(FrameSeconds);
    ASSERT_EQ(crowd.joined.size(), 64u);
    for (const auto& joined : crowd.joined) {
        // A count of 0 would mean the walk stopped at its old end. The step has to go on over
        // systems appended to the list while it is being walked.
        EXPECT_EQ(joined->tweenSteps, 1) << "in the walk that made them";
    }
    own.RunFrame(FrameSeconds);
    EXPECT_EQ(crowd.joined.back()->tweenSteps, 2);
}

}  // namespace

namespace {

// The last frame's real time, split by where it went; a frame without physics steps
// has no physics time, whatever the frame before had.
TEST(FrameTimingsTest, EachFrameSplitsItsOwnTimeAcrossItsSteps) {
    std::vector<std::string> log;
    frameLog = &log;
    // Locals die in reverse order, so this stands between the log and the engine: the engine logs
    // its disables, the pointer is cleared, then the list goes.
    struct LogOff {
        ~LogOff() { frameLog = nullptr; }  // after the engine, which notes its disables
    } logOff;
    Platform::Engine engine;
    engine.GetScene().CreateObject("All").AddComponent<Everything>();
    // The paused frame comes second, so physics times left over from the first would show up as
    // nonzero.
    for (const float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        engine.SetTimeScale(scale);
        engine.RunFrame(1.0f / 60.0f);
        const Platform::FrameTimings& timings = engine.LastFrameTimings();
        for (const double part : {timings.physicsSimulation, timings.physicsStepCalls,
                                  timings.updates, timings.animation, timings.lateUpdates}) {
            EXPECT_GE(part, 0.0);
        }
        EXPECT_GT(timings.updates, 0.0);
        // The parts may sum to less than the total, since a frame also spends time outside these
        // five.
        EXPECT_LE(timings.physicsSimulation + timings.physicsStepCalls + timings.updates +
                      timings.animation + timings.lateUpdates,
                  timings.total);
        EXPECT_EQ(timings.physicsSimulation > 0.0, scale > 0.0f);
        EXPECT_EQ(timings.physicsStepCalls > 0.0, scale > 0.0f);
    }
}

}  // namespace
