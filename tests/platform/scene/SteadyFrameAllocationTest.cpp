/*
 * Fills a scene with components that use physics steps, updates, events and routines, warms it up,
 * then requires that 120 further frames make no heap allocation. Counting begins after the
 * warm-up, so one-time costs are left out.
 */
#include "core/EventCollection.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/SceneFixture.h"

namespace {

// A busy component: every moment, a channel raised each frame, and routines
// that wait for frames and for seconds, as a level's components do.
class Busy : public Platform::Component {
public:
    int moves = 0;

    void OnHelicopterMove(Platform::Vec3) { ++moves; }

    // Child 0 must exist when this starts. It is switched off for 0.1 s and on for one frame, so
    // enabling and disabling are measured too.
    Platform::Routine Blink() {
        while (true) {
            GetTransform().GetChild(0).GetSceneObject().SetActive(false);
            co_await Platform::WaitSeconds{0.1f};
            GetTransform().GetChild(0).GetSceneObject().SetActive(true);
            co_await Platform::NextFrame{};
        }
    }

protected:
    void OnEnable() override {
        Skyhoist::EventCollection::helicopterMove.AddListener<&Busy::OnHelicopterMove>(this);
    }
    void OnDisable() override {
        Skyhoist::EventCollection::helicopterMove.RemoveListener<&Busy::OnHelicopterMove>(this);
    }
    void OnFirstFrame() override { StartRoutine(Blink()); }
    void OnPhysicsStep() override {
        GetTransform().SetPosition(GetTransform().GetPosition() + 0.1f);
    }
    void OnUpdate() override { GetTransform().LookAt(Platform::Vec3{0.0f, 0.0f, 100.0f}); }
    void OnLateUpdate() override {
        // All 50 components listen, so each frame makes 50 times 50, or 2500, listener calls.
        Skyhoist::EventCollection::helicopterMove.Invoke(GetTransform().GetPosition());
    }
};

class SteadyFrameAllocationTest : public Testing::SceneTest {};

TEST_F(SteadyFrameAllocationTest, ASteadyStateFrameAllocatesNothing) {
    for (int i = 0; i < 50; ++i) {
        Platform::SceneObject& object = scene.CreateObject("Busy " + std::to_string(i));
        scene.CreateObject("Light", &object.GetTransform()).AddComponent<Testing::Recorder>();
        object.AddComponent<Busy>();
    }
    Testing::Recorder::log = nullptr;  // the log itself would allocate
    // Thirty frames are about half a second, enough for several rounds of Blink.
    RunFrames(30);                     // first frames, routines reaching their loops

    Testing::AllocationCounter counter;
    RunFrames(120);
    EXPECT_EQ(counter.Count(), 0u);
    // Guards against an idle pass: without moves, a count of zero would prove nothing.
    EXPECT_GT(scene.FindFirst<Busy>()->moves, 0);
}

}  // namespace
