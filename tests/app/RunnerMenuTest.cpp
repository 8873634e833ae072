// The menus of the shipped game played through the runner: the start press, the
// counter, the move-forward reminder, the completed and failed menus with their
// buttons pressed at their place on a 1080 x 1920 screen, and the level order.
#include "tests/app/RunnerRun.h"

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

using namespace Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const std::string UI = "Game/UI/";

// An object absent from the dump counts as hidden. activeInHierarchy is read so that a child of a
// hidden menu counts as hidden too.
bool ShownIn(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json object = ObjectAt(dump, path);
    return !object.is_null() && object["activeInHierarchy"].get<bool>();
}

// Finds the text component by its type, so its place among the components does not matter. The
// fallback text can't equal a count such as "x 0", so a missing component shows up as a plain
// mismatch in the caller's check.
std::string CounterIn(const nlohmann::json& dump) {
    const nlohmann::json amount = ObjectAt(dump, UI + "In Game/Counter/Amount");
    for (const auto& component : amount["components"]) {
        if (component["type"] == "UIText") {
            return component["fields"]["_text"].get<std::string>();
        }
    }
    return "no counter";
}

// The names of the level copies under the level parent.
std::vector<std::string> LevelsIn(const nlohmann::json& dump) {
    const std::string parent = "Game/Levels/";
    std::vector<std::string> levels;
    for (const auto& object : dump["objects"]) {
        const std::string path = object["path"].get<std::string>();
        // Keeps direct children only: "Game/Levels/Level 2" has no slash after the prefix and
        // gives "Level 2", while "Game/Levels/Level 2/Route" is left out.
        if (path.starts_with(parent) && path.find('/', parent.size()) == std::string::npos) {
            levels.push_back(path.substr(parent.size()));
        }
    }
    return levels;
}

// The screens shown, of the four.
std::vector<std::string> ScreensIn(const nlohmann::json& dump) {
    std::vector<std::string> shown;
    // The result follows this list, not the dump, so callers can compare in a fixed order. Two
    // screens shown at once both appear, which is how the tests notice a menu that was not closed.
    for (const char* screen : {"Start Menu", "In Game", "Completed Menu", "Failed Menu"}) {
        if (ShownIn(dump, UI + screen)) {
            shown.emplace_back(screen);
        }
    }
    return shown;
}

TEST_F(RunnerRun, ThePlayerStartsInTheStartMenuAndAPressAnywhereStartsTheLevel) {
    // An empty script and a few frames: without a press the game must stay in the menu.
    ASSERT_EQ(Play(4, "").exitCode, 0);
    EXPECT_THAT(ScreensIn(Dump()), ElementsAre("Start Menu"));
    EXPECT_THAT(FramesOf(Events(), "gameStart"), IsEmpty());

    ASSERT_EQ(PlayScript(10, PlayFile("StartPress.txt")).exitCode, 0);
    const auto log = Events();
    EXPECT_THAT(FramesOf(log, "pressStartButton"), ElementsAre(5));
    // The same frame as the press: the level starts without a delay.
    EXPECT_THAT(FramesOf(log, "gameStart"), ElementsAre(5));
    const auto dump = Dump();
    EXPECT_THAT(ScreensIn(dump), ElementsAre("In Game"));
    EXPECT_EQ(CounterIn(dump), "x 0");
}

TEST_F(RunnerRun, TheCounterFollowsTheSoldiersOnTheLadder) {
    // Two separate runs with the same seed, so the longer one samples the same play at a later
    // time.
    for (const int frames : {200, 700}) {
        SCOPED_TRACE(frames);
        ASSERT_EQ(PlayAutoplay(frames).exitCode, 0);
        const auto counts = PayloadsOf(Events(), "squadMemberAmountUpdate");
        ASSERT_FALSE(counts.empty());
        // The last broadcast amount is what the counter should show when the run ends, whether
        // soldiers were gained or lost before.
        EXPECT_EQ(CounterIn(Dump()), "x " + std::to_string(counts.back().get<int>()));
    }
}

TEST_F(RunnerRun, TheReminderBlinksAfterAWaypointIsCleared) {
    // The first run only finds the frame of the clear. The dump shows just the end of a run, so
    // each sample below is a new run with the same seed, stopped at the wanted frame; this relies
    // on equal seeds giving equal play.
    ASSERT_EQ(PlayAutoplay(1000).exitCode, 0);
    const auto cleared = FramesOf(Events(), "waypointClear");
    ASSERT_FALSE(cleared.empty());
    const int clear = cleared.front();
    // On for 1 s, off for 0.5 s, on again.
    for (const auto& [after, shown] :
         std::vector<std::pair<int, bool>>{{-1, false}, {30, true}, {75, false}, {120, true}}) {
        SCOPED_TRACE(after);
        ASSERT_EQ(PlayAutoplay(clear + after).exitCode, 0);
        EXPECT_EQ(ShownIn(Dump(), UI + "In Game/Move Forward Reminder"), shown);
    }
}

TEST_F(RunnerRun, TheNextLevelButtonAnswersOnlyAfterTheCompletedMenuHasOpened) {
    ASSERT_EQ(PlayScript(90, PlayFile("NextLevelButton.txt")).exitCode, 0);
    const auto log = Events();
    EXPECT_THAT(FramesOf(log, "gameComplete"), ElementsAre(20));
    // The tap at frame 50 fell on a hidden button; the one at 80 counts.
    EXPECT_THAT(FramesOf(log, "pressNextLevelButton"), ElementsAre(81));
    EXPECT_THAT(FramesOf(log, "gameStart"), ElementsAre(5, 81)) << "the next level starts at once";
    const auto dump = Dump();
    // The only entry, so the finished level's copy is gone and not merely hidden behind the new
    // one.
    EXPECT_THAT(LevelsIn(dump), ElementsAre("Level 2"));
    EXPECT_THAT(ScreensIn(dump), ElementsAre("In Game"));
    EXPECT_EQ(CounterIn(dump), "x 0");
}

TEST_F(RunnerRun, AFailWhileTheCompletedMenuOpensShowsTheFailedMenu) {
    // The run ends ten frames after the fail at frame 30, early enough to catch the failed menu
    // before its button appears.
    ASSERT_EQ(PlayScript(40, PlayFile("CompleteThenFail.txt")).exitCode, 0);
    EXPECT_THAT(FramesOf(Events(), "gameFail"), ElementsAre(30));
    const auto dump = Dump();
    EXPECT_THAT(ScreensIn(dump), ElementsAre("Failed Menu"));
    EXPECT_FALSE(ShownIn(dump, UI + "Failed Menu/Retry Button")) << "still opening";
}

TEST_F(RunnerRun, RetryPlacesTheSameLevelAndStartsItAtOnce) {
    ASSERT_EQ(PlayScript(90, PlayFile("RetryButton.txt")).exitCode, 0);
    const auto log = Events();
    EXPECT_THAT(FramesOf(log, "pressRetryButton"), ElementsAre(81));
    EXPECT_THAT(FramesOf(log, "gameStart"), ElementsAre(5, 81));
    const auto dump = Dump();
    // Exactly one copy: the failed one was removed when the level was placed again.
    EXPECT_THAT(LevelsIn(dump), ElementsAre("Level 1"));
    EXPECT_THAT(ScreensIn(dump), ElementsAre("In Game"));
}

// The scene lists ten levels and leaves the first out of the shuffled passes. Each
// level is completed with H and the next begun with the button, and the level
// report names them as they end.
TEST_F(RunnerRun, LevelsArePlayedInListOrderThenInShuffledPassesWithoutTheSkippedOne) {
    const auto report = folder.Path() / "levels.jsonl";
    // Nineteen rounds of 80 frames, each ending a level and pressing on to the next, and 30 more
    // for the twentieth level to end: 1550 frames, 19 presses and 20 report lines.
    ASSERT_EQ(PlayScript(80 * 19 + 30, PlayFile("NextLevelNineteenTimes.txt"), 7,
                         "--level-report " + report.string())
                  .exitCode,
              0);
    EXPECT_EQ(FramesOf(Events(), "pressNextLevelButton").size(), 19u);
    std::vector<std::string> played;
    for (const auto& line : JsonLines(folder.Read("levels.jsonl"))) {
        played.push_back(line["name"].get<std::string>());
    }
    ASSERT_EQ(played.size(), 20u);
    EXPECT_THAT(std::vector(played.begin(), played.begin() + 10),
                ElementsAre("Level 1", "Level 2", "Level 3", "Level 4", "Level 5", "Level 6",
                            "Level 7", "Level 8", "Level 9", "Level 10"));
    // Indexes 10 to 18, nine entries. As a set they must equal nine names, so none is missing and
    // none comes twice, while their order stays free.
    const std::vector shuffled(played.begin() + 10, played.begin() + 19);
    EXPECT_EQ(std::set(shuffled.begin(), shuffled.end()),
              (std::set<std::string>{"Level 2", "Level 3", "Level 4", "Level 5", "Level 6",
                                     "Level 7", "Level 8", "Level 9", "Level 10"}))
        << "one shuffled pass of every level but the first";
    // Index 19 is the first level of the second shuffled pass, the only one of that pass this run
    // reaches.
    EXPECT_NE(played[19], "Level 1") << "and the next pass leaves it out too";
}

}  // namespace
