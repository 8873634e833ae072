/*
 * Checks the order in which components get their moments as objects are created, hidden, shown,
 * disabled and moved to another parent, and how components are found in the hierarchy. Recorders
 * log each moment under their own label, and a test reads the log with TakeCalls, which also
 * empties it. Each expected list therefore covers only what happened since the last read, and a
 * bare TakeCalls drops the calls made by the setup.
 */
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::Recorder;
using Testing::SceneTest;

namespace {

class ComponentMomentsTest : public SceneTest {};

TEST_F(ComponentMomentsTest, NewComponentRunsCreateEnableThenItsFirstFrameBeforePhysics) {
    Platform::SceneObject& object = scene.CreateObject("Soldier");
    AddRecorder(object, "a");
    // Both calls are there before any frame has run: on a visible object they happen while the
    // component is being added. Only the first-frame call waits for RunFrame.
    EXPECT_THAT(TakeCalls(), ElementsAre("a.Create", "a.Enable"));

    RunFrame();  // 1/60 s buys two physics steps of 1/120 s
    EXPECT_THAT(TakeCalls(), ElementsAre("a.FirstFrame", "a.PhysicsStep", "a.PhysicsStep",
                                         "a.Update", "a.LateUpdate"));

    RunFrame();
    EXPECT_THAT(TakeCalls(),
                ElementsAre("a.PhysicsStep", "a.PhysicsStep", "a.Update", "a.LateUpdate"));
}

TEST_F(ComponentMomentsTest, HidingAnObjectDisablesEverythingUnderItAndShowingEnablesAgain) {
    Platform::SceneObject& parent = scene.CreateObject("Ladder");
    Platform::SceneObject& child = scene.CreateObject("Rung", &parent.GetTransform());
    AddRecorder(parent, "parent");
    AddRecorder(child, "child");
    RunFrame();
    TakeCalls();

    parent.SetActive(false);
    EXPECT_THAT(TakeCalls(), ElementsAre("parent.Disable", "child.Disable"));
    // Hiding the parent leaves the child's own flag alone. The child is inactive only through its
    // parent, which is why showing the parent is enough to bring it back.
    EXPECT_FALSE(child.IsActiveInHierarchy());
    EXPECT_TRUE(child.IsActiveSelf());
    RunFrame();
    EXPECT_THAT(TakeCalls(), IsEmpty());

    parent.SetActive(true);
    EXPECT_THAT(TakeCalls(), ElementsAre("parent.Enable", "child.Enable"));
    RunFrame();  // already started: no second first frame
    // Each moment goes round all the components before the next moment begins, parent ahead of
    // child, instead of one object running through its whole frame.
    EXPECT_THAT(TakeCalls(), ElementsAre("parent.PhysicsStep", "child.PhysicsStep",
                                         "parent.PhysicsStep", "child.PhysicsStep", "parent.Update",
                                         "child.Update", "parent.LateUpdate", "child.LateUpdate"));
}

TEST_F(ComponentMomentsTest, HiddenChildStaysHiddenWhenItsParentIsShown) {
    Platform::SceneObject& parent = scene.CreateObject("Menu");
    Platform::SceneObject& child = scene.CreateObject("Panel", &parent.GetTransform());
    // The child is hidden before the recorder is added, so creation is put off until the object is
    // first shown.
    child.SetActive(false);
    AddRecorder(child, "panel");
    EXPECT_THAT(TakeCalls(), IsEmpty()) << "a component on a hidden object is not created yet";

    // Switching the parent off and on must not reach a child whose own flag is off, so the
    // recorder is still not created.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_THAT(TakeCalls(), IsEmpty());

    child.SetActive(true);
    EXPECT_THAT(TakeCalls(), ElementsAre("panel.Create", "panel.Enable"));
}

TEST_F(ComponentMomentsTest, DisabledComponentIsCreatedButNotEnabled) {
    Platform::SceneObject& object = scene.CreateObject("Turret");
    Recorder& recorder = AddRecorder(object, "t");
    recorder.SetEnabled(false);
    // Drops the calls from adding the recorder and switching it off. The lists below have no
    // Create because that has already happened.
    TakeCalls();
    RunFrame();
    EXPECT_THAT(TakeCalls(), IsEmpty());

    // The first-frame call was held back while the component was disabled. It comes in the first
    // frame that runs with it enabled, not in the frame after its creation.
    recorder.SetEnabled(true);
    RunFrame();
    EXPECT_THAT(TakeCalls(), ElementsAre("t.Enable", "t.FirstFrame", "t.PhysicsStep",
                                         "t.PhysicsStep", "t.Update", "t.LateUpdate"));
    EXPECT_TRUE(recorder.IsActiveAndEnabled());
}

TEST_F(ComponentMomentsTest, ReparentingUnderAHiddenObjectDisables) {
    Platform::SceneObject& hidden = scene.CreateObject("Hidden");
    hidden.SetActive(false);
    Platform::SceneObject& object = scene.CreateObject("Bullet");
    AddRecorder(object, "b");
    TakeCalls();

    // The bullet's own flag stays on throughout. Moving under a hidden parent disables it, and
    // moving back to the root enables it, with no SetActive call on the bullet.
    object.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_THAT(TakeCalls(), ElementsAre("b.Disable"));
    object.GetTransform().SetParent(nullptr);
    EXPECT_THAT(TakeCalls(), ElementsAre("b.Enable"));
}

// Adds a sibling component during its update and hides another object.
class Spawner : public Platform::Component {
public:
    // Left null, the spawner only adds its recorder.
    Platform::SceneObject* toHide = nullptr;

protected:
    void OnUpdate() override {
        // The flag is set before anything else is done, so the spawner acts in one update only.
        // Without it another "late" recorder would be added every frame.
        if (!_done) {
            _done = true;
            // This adds to the object whose component is being updated at that moment, so the
            // scene's pass over its components has to survive the growth.
            GetSceneObject().AddComponent<Recorder>("late");
            if (toHide) {
                toHide->SetActive(false);
            }
        }
    }

private:
    bool _done = false;
};

TEST_F(ComponentMomentsTest, ChangesDuringUpdatesTakeEffectSafely) {
    Platform::SceneObject& first = scene.CreateObject("First");
    Platform::SceneObject& second = scene.CreateObject("Second");
    // The spawner is added before the second object's recorder, so its update comes first and
    // hides that object in time. Its physics steps have already run by then, which is why they are
    // in the list and its update is not.
    first.AddComponent<Spawner>().toHide = &second;
    AddRecorder(second, "second");
    RunFrame();
    // The new recorder starts next frame; the hidden one misses its update.
    EXPECT_THAT(TakeCalls(), ElementsAre("second.Create", "second.Enable", "second.FirstFrame",
                                         "second.PhysicsStep", "second.PhysicsStep", "late.Create",
                                         "late.Enable", "second.Disable"));
    RunFrame();
    EXPECT_THAT(TakeCalls(), ElementsAre("late.FirstFrame", "late.PhysicsStep", "late.PhysicsStep",
                                         "late.Update", "late.LateUpdate"));
}

// Enables a recorder from its first physics step, as a shooter shows its bullet.
class StepSpawner : public Platform::Component {
public:
    Platform::SceneObject* toShow = nullptr;

protected:
    void OnPhysicsStep() override {
        // Once the target is shown the condition is false, so later steps do nothing.
        if (toShow && !toShow->IsActiveSelf()) {
            toShow->SetActive(true);
        }
    }
};

// Shown during the first of two physics steps, it starts before the second, not after the
// frame's steps are over.
TEST_F(ComponentMomentsTest, AComponentEnabledInAPhysicsStepStartsBeforeTheNext) {
    Platform::SceneObject& bullet = scene.CreateObject("Bullet");
    AddRecorder(bullet, "bullet");
    // Hidden only after the recorder was added, so the recorder has already been created. Showing
    // it later gives Enable without Create.
    bullet.SetActive(false);
    scene.CreateObject("Shooter").AddComponent<StepSpawner>().toShow = &bullet;
    TakeCalls();
    // The frame has two physics steps. The first is spent showing the bullet, so the bullet takes
    // part in the second alone and logs one step.
    RunFrame();
    EXPECT_THAT(TakeCalls(), ElementsAre("bullet.Enable", "bullet.FirstFrame", "bullet.PhysicsStep",
                                         "bullet.Update", "bullet.LateUpdate"));
}

TEST_F(ComponentMomentsTest, FindsComponentsOnTheObjectItsParentsAndItsChildren) {
    Platform::SceneObject& root = scene.CreateObject("Level");
    Platform::SceneObject& middle = scene.CreateObject("Route", &root.GetTransform());
    Platform::SceneObject& leaf = scene.CreateObject("Waypoint", &middle.GetTransform());
    Recorder& atRoot = AddRecorder(root, "root");
    Recorder& atLeaf = AddRecorder(leaf, "leaf");

    EXPECT_EQ(leaf.GetComponent<Recorder>(), &atLeaf);
    EXPECT_EQ(middle.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(middle.GetComponentInParent<Recorder>(), &atRoot);
    // The search through parents begins at the object itself, so the leaf finds its own recorder
    // and not the root's.
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &atLeaf);
    EXPECT_EQ(middle.GetComponentInChildren<Recorder>(), &atLeaf);

    std::vector<Recorder*> all;
    root.GetComponentsInChildren(all);
    EXPECT_THAT(all, ElementsAre(&atRoot, &atLeaf));

    leaf.SetActive(false);
    // Hidden objects are passed over by default. Passing true includes them.
    EXPECT_EQ(middle.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(middle.GetComponentInChildren<Recorder>(true), &atLeaf);
    EXPECT_EQ(scene.FindFirst<Recorder>(), &atRoot);
    root.SetActive(false);
    EXPECT_EQ(scene.FindFirst<Recorder>(), nullptr) << "only objects shown in the scene count";
}

}  // namespace
