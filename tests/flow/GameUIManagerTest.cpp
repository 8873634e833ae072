/*
 * Runs the menus against a hand-built UI tree and scripted pointer input. A test creates the
 * menus, usually clicks its way out of the start menu, raises game events, and then reads which
 * screens are active, the counter text, and the scale and colour of the animated parts. Times are
 * counted in frames at 60 a second, so samples are placed a little before or after the moment an
 * animation ends. Scripts name absolute frames, which the fixture works out from the engine's
 * clock.
 */
#include "flow/GameUIManager.h"

#include "app/ScriptedInput.h"
#include "core/EventCollection.h"
#include "flow/Waypoint.h"
#include "platform/time/Tweens.h"
#include "tests/flow/FlowTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemplateTreeBuilder.h"

#include <gmock/gmock.h>

#include <cmath>
#include <optional>

#include <sstream>
#include <string>

namespace {

using Platform::SceneObject;
using Platform::Vec3;
using Skyhoist::EventCollection;
using Skyhoist::GameUIManager;

// Every button sits in the middle of the default 1080 x 1920 screen.
constexpr const char* ButtonPress = "down 540 960";
constexpr const char* ButtonRelease = "up 540 960";

// The four screens as the game scene lays them out, with a confetti effect of
// two systems, one under the other.
Platform::TemplatePtr MakeMenus() {
    Testing::TemplateTreeBuilder tree{"Game"};
    for (const char* path :
         {"UI/Start/Start Button", "UI/In Game/Amount", "UI/In Game/Reminder", "UI/Completed/Text",
          "UI/Completed/Next", "UI/Failed/Text", "UI/Failed/Retry", "Confetti/Sparks"}) {
        tree.At(path);
    }
    // Anchors from 0 to 1 stretch a node over its whole parent, so each screen covers the canvas
    // and the buttons inside can be centred on it.
    const Platform::FieldValue fill = {Platform::Vec2{0.0f}};
    for (const char* path : {"UI/Start", "UI/In Game", "UI/In Game/Amount", "UI/In Game/Reminder",
                             "UI/Completed", "UI/Completed/Text", "UI/Failed", "UI/Failed/Text"}) {
        tree.AddComponent(path, "RectTransform",
                          {{"_anchorMin", fill}, {"_anchorMax", {Platform::Vec2{1.0f}}}});
    }
    // The buttons get a size but no anchors, so they keep the default ones. The press position
    // used by the tests depends on that.
    for (const char* path : {"UI/Start/Start Button", "UI/Completed/Next", "UI/Failed/Retry"}) {
        tree.AddComponent(path, "RectTransform", {{"_sizeDelta", {Platform::Vec2{200.0f}}}});
        tree.AddComponent(path, "UIButton");
    }
    for (const char* path : {"UI/Start", "UI/Completed", "UI/Failed"}) {
        tree.AddComponent(path, "UIImage");
    }
    tree.AddComponent("UI/In Game/Amount", "UIText");
    // Neither system starts by itself, so a playing one shows that the manager started it. Without
    // looping and with a cycle of 0.5 s, both can be seen to stop within a test.
    for (const char* path : {"Confetti", "Confetti/Sparks"}) {
        tree.AddComponent(path, "ParticleSystem",
                          {{"_playOnAwake", {false}}, {"_loop", {false}}, {"_duration", {0.5f}}});
    }
    tree.AddComponent("UI", "Canvas");
    // The manager sits on "UI", above the four screens, so switching a screen off does not switch
    // the manager off with it. Each menu's panel and background image are links to the same node.
    tree.AddComponent("UI", "GameUIManager",
                      {{"_startPanel", tree.Link("UI/Start")},
                       {"_startButton", tree.Link("UI/Start/Start Button")},
                       {"_inGameUI", tree.Link("UI/In Game")},
                       {"_squadMemberAmountText", tree.Link("UI/In Game/Amount")},
                       {"_moveForwardReminder", tree.Link("UI/In Game/Reminder")},
                       {"_completedPanel", tree.Link("UI/Completed")},
                       {"_completeMenuBackgroundImage", tree.Link("UI/Completed")},
                       {"_completedTextParent", tree.Link("UI/Completed/Text")},
                       {"_nextLevelButton", tree.Link("UI/Completed/Next")},
                       {"_completedConfettiEffect", tree.Link("Confetti")},
                       {"_failedPanel", tree.Link("UI/Failed")},
                       {"_failedMenuBackgroundImage", tree.Link("UI/Failed")},
                       {"_failedTextParent", tree.Link("UI/Failed/Text")},
                       {"_retryButton", tree.Link("UI/Failed/Retry")}});
    return tree.Build();
}

class GameUIManagerTest : public Testing::SceneTest {
protected:
    // Pointer actions, one "frame action x y" a line, replayed from the next frame on.
    void Script(const std::string& lines) {
        std::istringstream text{lines};
        // Replaces any earlier script, including actions it had not played yet. The engine is
        // given a pointer into this member, so the script has to live as long as the engine reads
        // from it.
        input.emplace(Runner::ScriptedInput::Parse(text, "test script"));
        engine.SetInputSource(&*input);
    }

    // The script's frames count from the engine's first frame.
    std::string At(std::int64_t framesFromNow, const char* action) const {
        // With 3 frames counted, At(1, ButtonPress) gives "4 down 540 960" and a line end, so
        // several calls can be joined into one script.
        return std::to_string(engine.Clock().FrameCount() + framesFromNow) + " " + action + "\n";
    }

    void CreateMenus() { game = &scene.Instantiate(*MakeMenus()); }

    SceneObject& Object(const char* path) const {
        // The path starts below the "Game" root and must exist, because the result is used without
        // a test for null.
        return game->GetTransform().Find(path)->GetSceneObject();
    }
    // Also needs every parent to be active, so a button on a hidden screen counts as not shown.
    // Screens() looks at each screen's own switch instead.
    bool Shown(const char* path) const { return Object(path).IsActiveInHierarchy(); }
    // Which of the four screens are on, as "Start", "In Game", "Completed", "Failed".
    std::vector<std::string> Screens() const {
        std::vector<std::string> on;
        for (const char* screen : {"Start", "In Game", "Completed", "Failed"}) {
            if (Object((std::string{"UI/"} + screen).c_str()).IsActiveSelf()) {
                on.emplace_back(screen);
            }
        }
        return on;
    }
    std::string Counter() const {
        return Object("UI/In Game/Amount").GetComponent<Platform::UIText>()->Text();
    }
    Vec3 ScaleOf(const char* path) const { return Object(path).GetTransform().GetLocalScale(); }
    Platform::Color ColorOf(const char* path) const {
        return Object(path).GetComponent<Platform::UIImage>()->GetColor();
    }

    // Leaves the start menu with a press, as a player does.
    void StartPlaying() {
        // The press comes in the first of the three frames and the release in the second. The
        // third leaves the pointer idle before the test goes on.
        Script(At(1, ButtonPress) + At(2, ButtonRelease));
        RunFrames(3);
    }

    // Counts channels by name; its log allocates, so a test of allocation drops it.
    std::optional<FlowTesting::ChannelLog> log{std::in_place};
    // Refers to the object inside the optional, so it must not be used once log has been reset.
    FlowTesting::ChannelLog& channels = *log;
    std::optional<Runner::ScriptedInput> input;
    SceneObject* game = nullptr;
};

using ::testing::ElementsAre;

TEST_F(GameUIManagerTest, APressInTheFrameTheMenuOpensIsIgnoredALaterOneStartsOnce) {
    // The presses fall in frames 1, 5 and 8: before the menu exists, while it waits, and once play
    // has begun. None of them touches the middle of the screen, where the button is.
    Script("1 down 100 100\n2 up 100 100\n5 down 900 1800\n6 up 900 1800\n8 down 10 10\n");
    RunFrame();
    CreateMenus();  // the press of frame 1 is still the frame's news
    EXPECT_THAT(Screens(), ElementsAre("Start"));
    EXPECT_EQ(Counter(), "x 0");

    // Frames 2 to 4, in which the first press is released and nothing new is pressed.
    RunFrames(3);
    EXPECT_EQ(channels.Count("pressStartButton"), 0);
    EXPECT_THAT(Screens(), ElementsAre("Start"));

    RunFrame();  // frame 5: the press, anywhere on the screen
    EXPECT_EQ(channels.Count("pressStartButton"), 1);
    EXPECT_THAT(Screens(), ElementsAre("In Game"));
    // Frames 6 to 10, which include the press of frame 8.
    RunFrames(5);
    EXPECT_EQ(channels.Count("pressStartButton"), 1) << "a later press is gameplay's";
}

TEST_F(GameUIManagerTest, TheCounterShowsTheAmountWithItsSign) {
    CreateMenus();
    // The last row is the smallest int. It is written as a subtraction because 2147483648 does not
    // fit in an int, and it also rules out showing the sign by negating the amount, which would
    // overflow.
    for (const auto& [amount, shown] : std::vector<std::pair<int, std::string>>{
             {3, "x 3"}, {-2, "x -2"}, {0, "x 0"}, {-2147483647 - 1, "x -2147483648"}}) {
        EventCollection::squadMemberAmountUpdate.Invoke(amount);
        EXPECT_EQ(Counter(), shown);
    }
}

// Each menu's button stays hidden, and so cannot be pressed, until its text has
// settled; a click then leads back into play with a fresh counter.
struct MenuCase {
    // One menu: the event that opens it, the path of its button, the frames its opening takes, and
    // the channel its button must raise. At 60 frames a second, 45 frames are 0.75 s and 48 are
    // 0.8 s.
    const char* name;
    Skyhoist::GameEvent<>* news;
    const char* button;
    int openingFrames;  // the text tween's length at 60 frames a second
    const char* request;
};

class MenuButtonTest : public GameUIManagerTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuButtonTest, TheButtonAnswersOnlyAfterTheOpeningAnimation) {
    const MenuCase& menu = GetParam();
    CreateMenus();
    StartPlaying();
    // A counter other than 0 is needed here, or the "x 0" checked at the end would not show a
    // reset.
    EventCollection::squadMemberAmountUpdate.Invoke(4);
    menu.news->Invoke();
    EXPECT_FALSE(Shown(menu.button));

    // The whole click falls inside the opening. For 45 frames the press is in frame 43 and the
    // release in frame 44, and the test then looks after frame 44.
    Script(At(menu.openingFrames - 2, ButtonPress) + At(menu.openingFrames - 1, ButtonRelease));
    RunFrames(menu.openingFrames - 1);
    EXPECT_FALSE(Shown(menu.button));
    EXPECT_EQ(channels.Count(menu.request), 0);

    // Goes one frame past the opening's length, to frame 46 in the example of 45, so the button
    // must have appeared.
    RunFrames(2);
    ASSERT_TRUE(Shown(menu.button));
    Script(At(1, ButtonPress) + At(2, ButtonRelease));
    RunFrames(2);
    EXPECT_EQ(channels.Count(menu.request), 1);
    EXPECT_THAT(Screens(), ElementsAre("In Game"));
    EXPECT_EQ(Counter(), "x 0");
    // Returning to play turns on the in-game screen but leaves its reminder off.
    EXPECT_FALSE(Object("UI/In Game/Reminder").IsActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuButtonTest,
                         ::testing::Values(MenuCase{"Completed", &EventCollection::gameComplete,
                                                    "UI/Completed/Next", 45,
                                                    "pressNextLevelButton"},
                                           MenuCase{"Failed", &EventCollection::gameFail,
                                                    "UI/Failed/Retry", 48, "pressRetryButton"}),
                         FlowTesting::CaseName{});

TEST_F(GameUIManagerTest, TheCompletedMenuOpensSquashedAndClearWithConfettiTheFailedOneWithout) {
    CreateMenus();
    const auto* confetti = Object("Confetti").GetComponent<Platform::ParticleSystem>();
    const auto* sparks = Object("Confetti/Sparks").GetComponent<Platform::ParticleSystem>();

    // Raised straight from the start menu, which shows that a result menu replaces whatever screen
    // is on and does not depend on play having begun.
    EventCollection::gameComplete.Invoke();
    EXPECT_THAT(Screens(), ElementsAre("Completed"));
    // Squashing a scale of 1 to a height of 0.25 widens both other axes to sqrt(1 / 0.25) = 2.
    // These values are calculated, hence the small tolerance.
    EXPECT_TRUE(Testing::VecNear(ScaleOf("UI/Completed/Text"), Vec3{2.0f, 0.25f, 2.0f}, 1e-6f));
    EXPECT_EQ(ColorOf("UI/Completed"), (Platform::Color{1.0f, 1.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(confetti->IsPlaying());
    EXPECT_TRUE(sparks->IsPlaying()) << "the effect plays with its children";
    // Longer than the 45 frames of this opening, so fade and text have reached their final values.
    RunFrames(50);
    EXPECT_FLOAT_EQ(ColorOf("UI/Completed").a, 0.25f);
    EXPECT_EQ(ScaleOf("UI/Completed/Text"), (Vec3{1.0f}));

    EventCollection::gameFail.Invoke();
    EXPECT_THAT(Screens(), ElementsAre("Failed"));
    // The failed menu's text grows from almost nothing in x and y, while the completed menu's text
    // starts squashed.
    EXPECT_EQ(ScaleOf("UI/Failed/Text"), (Vec3{0.01f, 0.01f, 1.0f}));
    EXPECT_EQ(ColorOf("UI/Failed"), (Platform::Color{1.0f, 1.0f, 1.0f, 0.0f}));
    RunFrames(60);  // the confetti's short cycle is over
    EXPECT_FALSE(confetti->IsPlaying());
    EXPECT_FALSE(sparks->IsPlaying());
    EXPECT_EQ(ScaleOf("UI/Failed/Text"), (Vec3{1.0f}));
    EXPECT_FLOAT_EQ(ColorOf("UI/Failed").a, 0.25f);
}

TEST_F(GameUIManagerTest, AFailWhileTheCompletedMenuOpensEndsItsTweensAndOpensTheFailedMenu) {
    CreateMenus();
    StartPlaying();
    EventCollection::gameComplete.Invoke();
    RunFrames(10);
    // Makes sure the text really is in mid-animation after 10 of its 45 frames. Otherwise the
    // check for completed tweens below would prove nothing.
    ASSERT_NE(ScaleOf("UI/Completed/Text"), (Vec3{1.0f}));

    EventCollection::gameFail.Invoke();
    EXPECT_THAT(Screens(), ElementsAre("Failed"));
    // The panel is hidden by now, but its tweens were taken to their end values and not just
    // dropped, so it holds no half-scaled text.
    EXPECT_EQ(ScaleOf("UI/Completed/Text"), (Vec3{1.0f})) << "completed, not left half-way";
    EXPECT_FLOAT_EQ(ColorOf("UI/Completed").a, 0.25f);
    EXPECT_EQ(ScaleOf("UI/Failed/Text"), (Vec3{0.01f, 0.01f, 1.0f}));
    const Platform::Tweens& tweens = Platform::Tweens::Of(scene);
    EXPECT_EQ(tweens.ActiveCount(), 2u) << "only the failed menu's fade and text";
    // One frame more than the failed menu's 48. By then the retry button must be there, and
    // finishing the other menu's tweens must not have brought that menu back.
    RunFrames(49);
    EXPECT_TRUE(Shown("UI/Failed/Retry"));
    EXPECT_FALSE(Object("UI/Completed").IsActiveSelf());
}

TEST_F(GameUIManagerTest, ARepeatedCompletionReplaysTheOpeningFromItsStart) {
    CreateMenus();
    EventCollection::gameComplete.Invoke();
    // Well past the 45 frames of the opening, so the second completion meets a menu that has fully
    // settled.
    RunFrames(60);
    ASSERT_TRUE(Shown("UI/Completed/Next"));

    EventCollection::gameComplete.Invoke();
    EXPECT_FALSE(Shown("UI/Completed/Next"));
    EXPECT_TRUE(Testing::VecNear(ScaleOf("UI/Completed/Text"), Vec3{2.0f, 0.25f, 2.0f}, 1e-6f));
    // The fade starts again from clear, although it had already ended at 0.25.
    EXPECT_EQ(ColorOf("UI/Completed").a, 0.0f);
}

// The reminder's blink: on 1 s, off 0.5 s, three times. Samples sit mid-phase.
TEST_F(GameUIManagerTest, TheReminderBlinksThreeTimesAndOverlappingRunsShareIt) {
    CreateMenus();
    StartPlaying();
    SceneObject& holder = scene.CreateObject("Route");
    // Done before the component is added, so the waypoint is inactive from its first moment and
    // serves purely as the event's payload.
    holder.SetActive(false);  // a waypoint that is never entered, only named
    Skyhoist::Waypoint& waypoint = holder.AddComponent<Skyhoist::Waypoint>();
    const SceneObject& reminder = Object("UI/In Game/Reminder");

    // One run: on [0, 1), off [1, 1.5), on [1.5, 2.5), off [2.5, 3), on [3, 4), then off.
    EventCollection::waypointClear.Invoke(waypoint);
    std::vector<bool> seen;
    int ran = 0;
    // In seconds these are 0.5, 1.25, 2, 2.75, 3.5 and 4.5: one sample inside each phase, away
    // from the moments of change, so a difference of one frame does not matter.
    for (const int frame : {30, 75, 120, 165, 210, 270}) {
        // The list holds frames since the start, so just the difference is run: 30, then 45 four
        // times, then 60.
        RunFrames(frame - ran);
        ran = frame;
        seen.push_back(reminder.IsActiveSelf());
    }
    EXPECT_THAT(seen, ElementsAre(true, false, true, false, true, false));

    // A second run 1 s after the first keeps it on past the first's end, at 4.5 s.
    EventCollection::waypointClear.Invoke(waypoint);
    RunFrames(60);
    EventCollection::waypointClear.Invoke(waypoint);
    // Now 270 frames, or 4.5 s, after the first run began. That run ended at 4 s, but the second
    // is 3.5 s old and in its last lit phase.
    RunFrames(210);
    EXPECT_TRUE(reminder.IsActiveSelf());
    // Reaches 5.25 s. The second run ended at 1 + 4 = 5 s, so the reminder is off.
    RunFrames(45);
    EXPECT_FALSE(reminder.IsActiveSelf());
}

TEST_F(GameUIManagerTest, ADisabledManagerHearsNoNews) {
    CreateMenus();
    auto& manager = *Object("UI").GetComponent<GameUIManager>();
    manager.SetEnabled(false);
    EventCollection::gameComplete.Invoke();
    EventCollection::squadMemberAmountUpdate.Invoke(5);
    // Neither event got through: the start menu is still on and the counter still has its first
    // text.
    EXPECT_THAT(Screens(), ElementsAre("Start"));
    EXPECT_EQ(Counter(), "x 0");

    manager.SetEnabled(true);
    EventCollection::gameFail.Invoke();
    // The same amount as was sent while disabled, so the counter changes because the manager
    // listens again and not because the value differs.
    EventCollection::squadMemberAmountUpdate.Invoke(5);
    EXPECT_THAT(Screens(), ElementsAre("Failed"));
    EXPECT_EQ(Counter(), "x 5");
}

TEST(CalculateSquashedScaleTest, KeepsTheVolumeAndNeverGivesNaN) {
    struct Case {
        Vec3 origin;
        float squashedY;
        Vec3 expected;
    };
    for (const Case& c : {
             // In the second row the volume stays 8: 2 * 2 * 2 before and 4 * 0.5 * 4 after. In
             // the third, z is 4 times x before and after. The row with x = -1 can be calculated,
             // and z keeps the opposite sign to x. A zero x, a zero height and a negative y would
             // need a division by zero or the root of a negative number.
             Case{{1.0f, 1.0f, 1.0f}, 0.25f, {2.0f, 0.25f, 2.0f}},
             Case{{2.0f, 2.0f, 2.0f}, 0.5f, {4.0f, 0.5f, 4.0f}},
             Case{{1.0f, 2.0f, 4.0f}, 1.0f, {std::sqrt(32.0f), 1.0f, 4.0f * std::sqrt(32.0f)}},
             // What the formula cannot take comes back unchanged.
             Case{{0.0f, 1.0f, 1.0f}, 0.25f, {0.0f, 1.0f, 1.0f}},
             Case{{1.0f, 1.0f, 1.0f}, 0.0f, {1.0f, 1.0f, 1.0f}},
             Case{{-1.0f, 1.0f, 1.0f}, 0.25f, {2.0f, 0.25f, -2.0f}},
             Case{{1.0f, -1.0f, 1.0f}, 0.25f, {1.0f, -1.0f, 1.0f}},
         }) {
        // Names the row in a failure message, since all rows share one check.
        SCOPED_TRACE(std::to_string(c.origin.x) + " wide, squashed to " +
                     std::to_string(c.squashedY));
        EXPECT_TRUE(Testing::VecNear(GameUIManager::CalculateSquashedScale(c.origin, c.squashedY),
                                     c.expected, 1e-5f));
    }
}

TEST_F(GameUIManagerTest, PlayWithACounterAndOpeningMenusAllocatesNothing) {
    CreateMenus();
    StartPlaying();
    EventCollection::gameComplete.Invoke();
    RunFrames(2);  // the tweens have taken their start values
    // Ending the log also removes the channel observer, so the events below are raised without
    // anything being recorded.
    log.reset();

    Testing::AllocationCounter counter;
    // With the 2 frames above this makes 32 of the opening's 45, so the tweens are running during
    // the whole measurement. The amounts go from -10 to 19, which covers the sign, zero and both
    // one and two digits.
    for (int frame = 0; frame < 30; ++frame) {
        EventCollection::squadMemberAmountUpdate.Invoke(frame - 10);
        RunFrame();
    }
    // Read before Counter(), which returns a copy of the text that is not part of what is being
    // measured.
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(Counter(), "x 19");
}

}  // namespace
