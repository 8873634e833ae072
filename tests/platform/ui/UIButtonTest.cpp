/*
 * Checks how pointer input becomes button clicks, and when the UI claims the pointer from
 * gameplay. Pointer events are queued on the pointer script and take effect in the next RunFrame,
 * so the order of the Down, Move, Up and RunFrame calls decides which events share a frame.
 * Handlers append a word to clicks, which therefore records both how many ran and in what order.
 * The fixture's button starts with one handler, which matters because a button without any does
 * not claim a press.
 */
#include "platform/ui/UISystem.h"
#include "tests/platform/ui/UITestSupport.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;
using ::testing::ElementsAre;
using UITesting::PointerScript;

// A button of 200 x 100 centred on the middle of a 1080 x 1920 screen spans
// 440..640 across and 910..1010 up.
constexpr Vec2 Centre{540.0f, 960.0f};
// Straight above the button: 1200 is beyond its top edge at 1010.
constexpr Vec2 Outside{540.0f, 1200.0f};

class UIButtonTest : public UITesting::UITest {
protected:
    // The handler captures this and is added in the body, when clicks has been constructed too.
    UIButtonTest() : button(AddButton("Button", Centre)) {
        button.OnClick().Add([this] { clicks.push_back("button"); });
    }

    UIButton& button;
    std::vector<std::string> clicks;
};

struct HitCase {
    const char* name;
    Vec2 point;
    bool hits;
};

class UIButtonHitTest : public UIButtonTest, public ::testing::WithParamInterface<HitCase> {};

// The bounds are inclusive on all sides: x = 640 still hits and 640.1 misses.
TEST_P(UIButtonHitTest, EdgesCountAndAHairBeyondDoesNot) {
    EXPECT_EQ(button.HitTest(GetParam().point), GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(Cases, UIButtonHitTest,
                         ::testing::Values(HitCase{"BottomLeftCorner", {440, 910}, true},
                                           HitCase{"TopRightCorner", {640, 1010}, true},
                                           HitCase{"JustLeft", {439.9f, 960}, false},
                                           HitCase{"JustAbove", {540, 1010.1f}, false},
                                           HitCase{"JustBelow", {540, 909.9f}, false},
                                           HitCase{"JustRight", {640.1f, 960}, false}),
                         [](const ::testing::TestParamInfo<HitCase>& test) {
                             return std::string{test.param.name};
                         });

TEST_F(UIButtonTest, AClickNeedsThePressAndTheReleaseBothOnTheButton) {
    Tap(Centre);
    EXPECT_EQ(clicks.size(), 1u);

    pointer.Down(Centre);  // slides off before letting go
    RunFrame();
    pointer.Up(Outside);
    RunFrame();
    EXPECT_EQ(clicks.size(), 1u);

    pointer.Down(Outside);  // slides on before letting go
    RunFrame();
    pointer.Up(Centre);
    RunFrame();
    EXPECT_EQ(clicks.size(), 1u);

    pointer.Down(Centre);  // off and back on again
    RunFrame();
    pointer.Move(Outside);
    RunFrame();
    // Lands at x = 630, inside the right edge at 640: the release may be at another point than the
    // press, and leaving the button in between does not cancel the click.
    pointer.Up(Centre + Vec2{90.0f, 0.0f});
    RunFrame();
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(UIButtonTest, APressAndReleaseInOneFrameIsAClick) {
    // Both events go in before the one RunFrame, so the button never sees a frame in which the
    // pointer is held.
    pointer.Down(Centre);
    pointer.Up(Centre);
    RunFrame();

    EXPECT_EQ(clicks.size(), 1u);
}

struct RefusalCase {
    const char* name;
    // A plain function pointer, so the lambdas in the cases cannot capture and get the button as
    // their argument.
    void (*refuse)(UIButton&);
};

class UIButtonRefusalTest : public UIButtonTest,
                            public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(UIButtonRefusalTest, AButtonThatCannotTakeAPressNeitherClicksNorClaimsIt) {
    GetParam().refuse(button);
    pointer.Down(Centre);
    RunFrame();
    // Asked while the pointer is still down, when a button that took the press would have claimed
    // it.
    EXPECT_FALSE(UISystem::PointerClaimed(scene));
    pointer.Up(Centre);
    RunFrame();

    EXPECT_TRUE(clicks.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UIButtonRefusalTest,
    ::testing::Values(
        RefusalCase{"NotInteractable", [](UIButton& b) { b.SetInteractable(false); }},
        RefusalCase{"Disabled", [](UIButton& b) { b.SetEnabled(false); }},
        RefusalCase{"Hidden", [](UIButton& b) { b.GetSceneObject().SetActive(false); }},
        RefusalCase{
            "ParentHidden",
            [](UIButton& b) { b.GetTransform().GetParent()->GetSceneObject().SetActive(false); }}),
    [](const ::testing::TestParamInfo<RefusalCase>& test) { return std::string{test.param.name}; });

// A menu button shows only after its menu has opened: hiding it mid-press drops the click.
TEST_F(UIButtonTest, AButtonHiddenBetweenPressAndReleaseDoesNotClick) {
    pointer.Down(Centre);
    RunFrame();
    // The release still lands on the button's area, so only its being hidden can stop the click.
    button.GetSceneObject().SetActive(false);
    pointer.Up(Centre);
    RunFrame();

    EXPECT_TRUE(clicks.empty());
}

TEST_F(UIButtonTest, TheButtonDrawnLastTakesThePressWhereButtonsOverlap) {
    UIButton& child = AddButton("Child", {100.0f, 50.0f}, &button.GetSceneObject());
    child.GetSceneObject().GetComponent<RectTransform>()->SetSizeDelta({100.0f, 50.0f});
    child.OnClick().Add([this] { clicks.push_back("child"); });
    // Spans 590..790 across and so shares 590..640 with the button; the last tap, at x = 630,
    // falls in that strip.
    UIButton& sibling = AddButton("Sibling", Centre + Vec2{150.0f, 0.0f});
    sibling.OnClick().Add([this] { clicks.push_back("sibling"); });

    Tap(Centre);                       // the child fills the button's middle
    Tap(Centre + Vec2{-90.0f, 0.0f});  // the button alone
    Tap(Centre + Vec2{90.0f, 0.0f});   // button, child and sibling: the sibling is last

    EXPECT_THAT(clicks, ElementsAre("child", "button", "sibling"));
}

class Listener {
public:
    void OnClick() { log->push_back("listener"); }
    std::vector<std::string>* log = nullptr;
};

TEST_F(UIButtonTest, HandlersRunInOrderAndCanBeRemovedOneByOneOrAllAtOnce) {
    Listener listener{&clicks};
    const UIHandlerId second = button.OnClick().Add([this] { clicks.push_back("second"); });
    // Binding a member function stores no id: the function and the object's address identify the
    // handler, which is how the repeated Add and the later Remove find it. The listener must
    // outlive the binding.
    button.OnClick().Add<&Listener::OnClick>(&listener);
    button.OnClick().Add<&Listener::OnClick>(&listener);  // moves to the end, not twice
    Tap(Centre);
    EXPECT_THAT(clicks, ElementsAre("button", "second", "listener"));

    clicks.clear();
    button.OnClick().Remove(second);
    Tap(Centre);
    EXPECT_THAT(clicks, ElementsAre("button", "listener"));

    clicks.clear();
    button.OnClick().Remove<&Listener::OnClick>(&listener);
    Tap(Centre);
    EXPECT_THAT(clicks, ElementsAre("button"));

    // As a menu binds its button: everything code added goes, then its own handler.
    clicks.clear();
    // This also takes away the fixture's own handler, so "button" is missing from the expected
    // list.
    button.OnClick().RemoveAll();
    button.OnClick().Add([this] { clicks.push_back("fresh"); });
    Tap(Centre);
    EXPECT_THAT(clicks, ElementsAre("fresh"));
}

// The handlers of a click are settled when it starts. In the first tap "later" still runs although
// "first" has just removed it, and "added" has to wait for the second tap, where it is the only
// handler left.
TEST_F(UIButtonTest, AHandlerThatRemovesHandlersMidClickLetsThisClickFinish) {
    button.OnClick().RemoveAll();
    UIHandlerId later;
    button.OnClick().Add([&] {
        clicks.push_back("first");
        button.OnClick().RemoveAll();
        button.OnClick().Add([this] { clicks.push_back("added"); });
    });
    later = button.OnClick().Add([this] { clicks.push_back("later"); });

    Tap(Centre);
    Tap(Centre);

    EXPECT_THAT(clicks, ElementsAre("first", "later", "added"));
}

// Records, in its update, the clicks seen so far: a click runs before any update.
class ClickWatcher : public Component {
public:
    // Must be set before the first frame runs, as the update reads through it without a check.
    const std::vector<std::string>* clicks = nullptr;
    std::vector<std::size_t> seenInUpdate;

protected:
    void OnUpdate() override { seenInUpdate.push_back(clicks->size()); }
};

TEST_F(UIButtonTest, TheClickRunsInTheInputStepBeforeTheFramesUpdates) {
    auto& watcher = scene.CreateObject("Watcher").AddComponent<ClickWatcher>();
    watcher.clicks = &clicks;
    RunFrame();
    // Drops what the warm-up frame recorded, leaving one entry for each of the two frames of the
    // tap.
    watcher.seenInUpdate.clear();

    Tap(Centre);

    // The press frame's update sees no click; the release frame's update already sees one, so the
    // handler ran before it.
    EXPECT_THAT(watcher.seenInUpdate, ElementsAre(0u, 1u));
}

TEST_F(UIButtonTest, APressOnAButtonWithHandlersBelongsToTheUIFromPressToRelease) {
    pointer.Down(Centre);
    RunFrame();
    EXPECT_TRUE(UISystem::PointerClaimed(scene));
    // Sliding off the button loses the click but not the claim, so gameplay does not pick up a
    // drag that began on the UI.
    pointer.Move(Outside);
    RunFrame();
    EXPECT_TRUE(UISystem::PointerClaimed(scene));
    pointer.Up(Outside);
    RunFrame();
    EXPECT_TRUE(UISystem::PointerClaimed(scene));  // the release frame too
    RunFrame();
    EXPECT_FALSE(UISystem::PointerClaimed(scene));

    // Released and pressed again in one frame, elsewhere: the new press is gameplay's.
    pointer.Down(Centre);
    RunFrame();
    // The release would keep the claim for this frame, but the press queued after it starts afresh
    // outside the button and decides.
    pointer.Up(Centre);
    pointer.Down(Outside);
    RunFrame();
    EXPECT_FALSE(UISystem::PointerClaimed(scene));
}

TEST_F(UIButtonTest, APressOnAButtonWithoutHandlersIsGameplaysToo) {
    // Removes the fixture's handler. The press still hits an interactable button, which shows that
    // the claim depends on having handlers.
    button.OnClick().RemoveAll();
    pointer.Down(Centre);
    RunFrame();

    EXPECT_FALSE(UISystem::PointerClaimed(scene));
}

}  // namespace
