/*
 * Checks when a destroyed object stops running, when it is freed, and what a Ref to it reports
 * afterwards. Destroy marks an object and its children and leaves them running until the end of
 * the frame, while DestroyImmediate frees them before it returns. The tests hold Refs across the
 * destruction because a plain reference to a freed object must not be used, and they read the
 * recorders' log to see the order of the Disable calls.
 */
#include "core/ComponentExtensions.h"
#include "platform/scene/Ref.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

using Platform::Ref;
using Platform::SceneObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::Recorder;

namespace {

class DestructionTest : public Testing::SceneTest {
protected:
    // A level with two waypoints under it, each with a recorder.
    SceneObject& MakeLevel() {
        SceneObject& level = scene.CreateObject("Level");
        AddRecorder(level, "level");
        AddRecorder(scene.CreateObject("Waypoint 0", &level.GetTransform()), "w0");
        AddRecorder(scene.CreateObject("Waypoint 1", &level.GetTransform()), "w1");
        // One frame gets the first-frame calls out of the way, and the log is then emptied, so
        // tests see only what they cause themselves.
        RunFrame();
        TakeCalls();
        return level;
    }
};

TEST_F(DestructionTest, EndOfFrameDestructionKeepsTheObjectRunningUntilTheFrameEnds) {
    SceneObject& level = MakeLevel();
    Ref<SceneObject> levelRef{level};
    Ref<Recorder> childRecorder{
        level.GetTransform().GetChild(1).GetSceneObject().GetComponent<Recorder>()};

    // Nothing is freed yet, so level can still be used up to the next RunFrame. The mark reaches
    // the children at once, as the checks below show.
    scene.Destroy(level);
    EXPECT_TRUE(levelRef.IsAlive());
    EXPECT_TRUE(level.IsPendingDestroy());
    EXPECT_TRUE(level.GetTransform().GetChild(0).GetSceneObject().IsPendingDestroy());

    RunFrame();
    const auto frame = TakeCalls();
    // Updates still ran, then every component was disabled before it went.
    EXPECT_THAT(frame,
                ElementsAre("level.PhysicsStep", "w0.PhysicsStep", "w1.PhysicsStep",
                            "level.PhysicsStep", "w0.PhysicsStep", "w1.PhysicsStep", "level.Update",
                            "w0.Update", "w1.Update", "level.LateUpdate", "w0.LateUpdate",
                            "w1.LateUpdate", "level.Disable", "w0.Disable", "w1.Disable"));
    // From here on level refers to a freed object, so only the Refs and the scene's counts are
    // asked.
    EXPECT_FALSE(levelRef.IsAlive());
    EXPECT_EQ(childRecorder.Get(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(DestructionTest, ImmediateDestructionDisablesAndFreesAtOnce) {
    SceneObject& level = MakeLevel();
    Ref<SceneObject> child{level.GetTransform().GetChild(0).GetSceneObject()};
    // The Ref is followed to the object before the call. Afterwards it may only be asked whether
    // the object is alive.
    scene.DestroyImmediate(*child);
    EXPECT_THAT(TakeCalls(), ElementsAre("w0.Disable"));
    EXPECT_FALSE(child.IsAlive());
    EXPECT_EQ(level.GetTransform().ChildCount(), 1);
}

TEST_F(DestructionTest, HiddenObjectIsNotDisabledTwice) {
    SceneObject& level = MakeLevel();
    // Hiding already sends every Disable, and those are dropped below. Destruction must then add
    // none, so a component sees one Disable for each Enable.
    level.SetActive(false);
    TakeCalls();
    scene.DestroyImmediate(level);
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

TEST_F(DestructionTest, DestroyChildrenLeavesTheParentChildlessAtOnceAndFreesThemAtFrameEnd) {
    SceneObject& parent = MakeLevel();
    Ref<SceneObject> first{parent.GetTransform().GetChild(0).GetSceneObject()};
    Ref<SceneObject> second{parent.GetTransform().GetChild(1).GetSceneObject()};

    // The children leave the parent now but are freed later, so the parent can take a new level in
    // the same frame without the old ones being counted.
    ComponentExtensions::DestroyChildren(parent.GetTransform());
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0);
    // A level placed in the same frame is then the parent's only child.
    SceneObject& next = scene.CreateObject("Next level", &parent.GetTransform());
    EXPECT_EQ(&parent.GetTransform().GetChild(0), &next.GetTransform());
    EXPECT_TRUE(first.IsAlive());
    EXPECT_TRUE(first->IsActiveInHierarchy()) << "the old children run until the frame ends";

    RunFrame();
    EXPECT_FALSE(first.IsAlive());
    EXPECT_FALSE(second.IsAlive());
    // The level placed after the call was never marked, so it outlives the flush that frees the
    // two old children.
    EXPECT_EQ(parent.GetTransform().ChildCount(), 1);
}

TEST_F(DestructionTest, DestroyChildrenOnAChildlessObjectDoesNothing) {
    SceneObject& lonely = scene.CreateObject("Lonely");
    ComponentExtensions::DestroyChildren(lonely.GetTransform());
    ComponentExtensions::DestroyChildrenInEditor(lonely.GetTransform());
    RunFrame();
    // The one object left is the parent itself, which neither call may remove.
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST_F(DestructionTest, DestroyChildrenInEditorFreesAtOnce) {
    SceneObject& parent = MakeLevel();
    ComponentExtensions::DestroyChildrenInEditor(parent.GetTransform());
    // The children go last to first here, unlike the parent-first order when a whole level is
    // destroyed.
    EXPECT_THAT(TakeCalls(), ElementsAre("w1.Disable", "w0.Disable"));
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0);
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

// Destroys another object when it is disabled, as teardown code may.
class TakesPartnerDown : public Platform::Component {
public:
    // Held as a Ref so that a partner already freed reads as null in OnDisable.
    Ref<SceneObject> partner;

protected:
    void OnDisable() override {
        if (SceneObject* p = partner.Get()) {
            GetScene().Destroy(*p);
        }
    }
};

TEST_F(DestructionTest, ObjectsScheduledDuringTheFlushGoInTheSameFrame) {
    SceneObject& first = scene.CreateObject("First");
    SceneObject& second = scene.CreateObject("Second");
    first.AddComponent<TakesPartnerDown>().partner = second;
    scene.Destroy(first);
    // Only first is scheduled when the frame starts. Its OnDisable runs while the frame's end is
    // destroying it and schedules second, so the flush has to take in entries added while it
    // works. One frame must be enough to bring the count to 0.
    RunFrame();
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(DestructionTest, ReferencesToARecycledSlotStayDead) {
    Ref<SceneObject> old{scene.CreateObject("Old")};
    scene.DestroyImmediate(*old.Get());
    SceneObject& fresh = scene.CreateObject("Fresh");  // may reuse the freed slot
    // The old Ref must stay dead even if the new object sits in the same slot, so sharing a slot
    // cannot be what makes a Ref alive.
    EXPECT_FALSE(old.IsAlive());
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_TRUE(Ref<SceneObject>{fresh}.IsAlive());
    EXPECT_EQ(Ref<SceneObject>{}.Get(), nullptr);
}

TEST_F(DestructionTest, SceneTeardownDisablesEveryComponent) {
    MakeLevel();
    // Nothing was marked for destruction beforehand. Replacing the scene must itself disable what
    // is still enabled, parent before children.
    engine.ReplaceScene("Next");
    EXPECT_THAT(TakeCalls(), ElementsAre("level.Disable", "w0.Disable", "w1.Disable"));
}

}  // namespace
