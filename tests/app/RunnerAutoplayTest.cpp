// The autoplay pilot through the runner: it wins the shipped levels through the
// menus, loses them when it plays carelessly, and the same seed plays the same
// game; the level report and the options around it.
#include "tests/app/RunnerRun.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace Testing;
using ::testing::Each;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

#ifdef SKYHOIST_SANITIZED
// A constant rather than an #ifdef around the tests, so the bodies that are skipped at run time
// still compile in both builds.
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

const std::filesystem::path Assets = SKYHOIST_ASSETS;

// The shipped level files and their names, in the game's list order.
struct ShippedLevel {
    std::filesystem::path file;
    std::string name;
};

// Walks the scene tree depth first, an object's own components before its children, and appends to
// `levels`, so the result keeps the order of the scene file. An object without components or
// children counts as having empty lists.
void CollectLevels(const nlohmann::json& object, std::vector<ShippedLevel>& levels) {
    for (const auto& component : object.value("components", nlohmann::json::array())) {
        if (component["type"] != "GameLoopManager") {
            continue;
        }
        for (const auto& level : component["_levelList"]) {
            // The template path is relative to the scenes folder. The joined path is kept because
            // OnlyLevel needs it to play the level alone.
            const auto file = Assets / "scenes" / level["template"].get<std::string>();
            std::ifstream levelFile{file};
            // A level file that cannot be opened reads as empty text, on which parse throws, so a
            // broken list entry fails the test instead of being passed over.
            levels.push_back({file, nlohmann::json::parse(levelFile)["name"]});
        }
    }
    for (const auto& child : object.value("children", nlohmann::json::array())) {
        CollectLevels(child, levels);
    }
}

std::vector<ShippedLevel> ShippedLevels() {
    std::ifstream sceneFile{Assets / "scenes" / "Game.json"};
    std::vector<ShippedLevel> levels;
    CollectLevels(nlohmann::json::parse(sceneFile), levels);
    return levels;
}

class RunnerAutoplay : public RunnerRun {
protected:
    // Plays until `levels` have ended, with the level report on.
    RunResult Autoplay(int levels, const std::string& extraOptions, int seed = 7) {
        // Unlike PlayAutoplay, this gives no --frames, so the run is bounded by levels ended, and
        // no --dump, so Dump() has no file to read afterwards. Runs within one test share the same
        // report and log paths: read what is needed from one run before starting the next.
        return RunSkyhoist("--headless --autoplay --seed " + std::to_string(seed) + " --levels " +
                           std::to_string(levels) + " --level-report " + ReportPath().string() +
                           " --event-log " + (folder.Path() / "events.jsonl").string() + " " +
                           extraOptions);
    }
    std::filesystem::path ReportPath() const { return folder.Path() / "levels.jsonl"; }
    std::vector<nlohmann::json> Report() const { return JsonLines(folder.Read("levels.jsonl")); }

    // The lines are const, and the const operator[] of nlohmann::json must not be given a missing
    // key, so `name` has to be present in each line and hold a string.
    static std::vector<std::string> Field(const std::vector<nlohmann::json>& lines,
                                          const std::string& name) {
        std::vector<std::string> values;
        for (const auto& line : lines) {
            values.push_back(line[name].get<std::string>());
        }
        return values;
    }
};

TEST_F(RunnerAutoplay, ThePilotWinsEveryShippedLevelInOrderThroughTheMenus) {
    if (Sanitized) {
        GTEST_SKIP() << "the balance of the whole set is checked in the optimised build";
    }
    const auto levels = ShippedLevels();
    ASSERT_GE(levels.size(), 10u);
    // A seed with which the pilot wins every level at the first try; with most seeds it
    // loses one or two on the way (the level rates show how often).
    constexpr int CleanSweepSeed = 3;
    ASSERT_EQ(Autoplay(static_cast<int>(levels.size()), "", CleanSweepSeed).exitCode, 0);
    const auto report = Report();
    std::vector<std::string> names;
    for (const ShippedLevel& level : levels) {
        names.push_back(level.name);
    }
    EXPECT_THAT(Field(report, "name"), ElementsAreArray(names));
    EXPECT_THAT(Field(report, "result"), Each(std::string{"complete"}));
    const auto log = Events();
    EXPECT_THAT(FramesOf(log, "gameComplete"), SizeIs(levels.size()));
    EXPECT_THAT(FramesOf(log, "gameFail"), IsEmpty());
    EXPECT_THAT(FramesOf(log, "pressStartButton"), SizeIs(1));
    EXPECT_THAT(FramesOf(log, "pressNextLevelButton"), SizeIs(levels.size() - 1));
    EXPECT_THAT(FramesOf(log, "debugNextLevel"), IsEmpty()) << "no key is pressed";
}

// Losable: a careless pilot loses each level with one of the first twenty seeds.
TEST_F(RunnerAutoplay, ACarelessPilotLosesEveryShippedLevel) {
    if (Sanitized) {
        GTEST_SKIP() << "the balance of the whole set is checked in the optimised build";
    }
    constexpr int Seeds = 20;
    for (const ShippedLevel& level : ShippedLevels()) {
        SCOPED_TRACE(level.name);
        bool lost = false;
        // Stops at the first loss, so twenty runs a level is the ceiling, reached only when the
        // pilot keeps winning.
        for (int seed = 1; seed <= Seeds && !lost; ++seed) {
            ASSERT_EQ(Autoplay(1, "--pilot careless " + OnlyLevel(level.file), seed).exitCode, 0);
            const auto report = Report();
            ASSERT_THAT(report, SizeIs(1));
            // Each run plays this one level once and has its own single report line, so the first
            // line is the verdict for this seed.
            lost = report[0]["result"] == "fail";
        }
        EXPECT_TRUE(lost) << "won with each of the first " << Seeds << " seeds";
    }
}

// An enemy down in a pit is out of the soldiers' reach from where the pilot holds
// first, and the soldier out of its. A player whose soldiers hurt nobody flies closer,
// and wins: the pilot must not hold there until the run calls the level stalled.
TEST_F(RunnerAutoplay, APilotWhoseSoldiersHitNothingFliesCloser) {
    ASSERT_EQ(
        Autoplay(1, "--max-level-frames 3000 " + OnlyLevel(PlayFile("OutOfReach.json"))).exitCode,
        0);
    const auto report = Report();
    ASSERT_THAT(report, SizeIs(1));
    EXPECT_EQ(report[0]["result"], "complete");
    const auto log = Events();
    const auto starts = FramesOf(log, "gameStart");
    const auto defeats = FramesOf(log, "enemyDefeated");
    ASSERT_THAT(starts, SizeIs(1));
    ASSERT_THAT(defeats, SizeIs(1));
    EXPECT_GT(defeats[0] - starts[0], 600) << "it held off first, out of reach";
}

// A designer replays one level: after its win the next-level button brings it back,
// although the shipped scene leaves its first level out of the shuffled passes.
TEST_F(RunnerAutoplay, OneChosenLevelPlaysAgainAfterEachWin) {
    ASSERT_EQ(Autoplay(3, OnlyLevel(PlayFile("OutOfReach.json"))).exitCode, 0);
    const auto report = Report();
    ASSERT_THAT(report, SizeIs(3));
    EXPECT_THAT(Field(report, "result"), Each(std::string{"complete"}));
    EXPECT_THAT(Field(report, "name"), Each(report[0]["name"].get<std::string>()));
    EXPECT_THAT(FramesOf(Events(), "pressNextLevelButton"), SizeIs(2));
}

// A short game through both menus: with this seed the mixed pilot loses its
// careless third level and retries it.
TEST_F(RunnerAutoplay, TheMixedPilotGoesThroughRetry) {
    if (Sanitized) {
        GTEST_SKIP() << "four levels are checked in the optimised build";
    }
    ASSERT_EQ(Autoplay(4, "--pilot mixed", 1).exitCode, 0);
    const auto report = Report();
    ASSERT_THAT(report, SizeIs(4));
    EXPECT_EQ(report[2]["result"], "fail");
    EXPECT_EQ(report[3]["name"], report[2]["name"]) << "a retry plays the same level";
    EXPECT_EQ(report[3]["result"], "complete") << "played well the second time";
    EXPECT_THAT(FramesOf(Events(), "pressRetryButton"), SizeIs(1));
    for (const auto& line : report) {
        EXPECT_GT(line["frames"].get<int>(), 0);
        EXPECT_GT(line["gameSeconds"].get<double>(), 0.0);
        EXPECT_GT(line["wallSeconds"].get<double>(), 0.0);
        EXPECT_GT(line["peakMemoryKB"].get<long>(), 0);
    }
}

TEST_F(RunnerAutoplay, TheSameSeedPlaysTheSameGameByteForByte) {
    ASSERT_EQ(Autoplay(2, "").exitCode, 0);
    // Kept in memory, because the second run writes its log to the same path.
    const std::string first = folder.Read("events.jsonl");
    // Shows that the first run went on into a second level, so the comparison covers the change of
    // level as well.
    ASSERT_THAT(FramesOf(JsonLines(first), "pressNextLevelButton"), SizeIs(1));
    ASSERT_EQ(Autoplay(2, "").exitCode, 0);
    // Compared inside EXPECT_TRUE so that a difference does not print two whole logs.
    EXPECT_TRUE(folder.Read("events.jsonl") == first) << "the second run's log differs";
}

// A level ends once: a fail raised while the completed menu opens is no second end.
TEST_F(RunnerAutoplay, TheReportCountsALevelOnceWhateverNewsFollowsItsEnd) {
    // PlayScript asks for no level report itself, so the option is added here for Report() to have
    // a file to read.
    const RunResult run = PlayScript(40, PlayFile("CompleteThenFail.txt"), 7,
                                     "--level-report " + ReportPath().string());
    ASSERT_EQ(run.exitCode, 0);
    // Proves that the late fail was raised; without it a single report line would show nothing.
    ASSERT_THAT(FramesOf(Events(), "gameFail"), SizeIs(1));
    const auto report = Report();
    ASSERT_THAT(report, SizeIs(1));
    EXPECT_EQ(report[0]["result"], "complete");
    EXPECT_EQ(report[0]["name"], "Level 1");
    EXPECT_THAT(run.out, HasSubstr("1 levels ended: 1 won, 0 lost"));
}

// A long soak stopped from outside (a kill, the end of a session) keeps every level it
// finished: the report is not held back for the end of the run.
TEST_F(RunnerAutoplay, AKilledRunLeavesTheReportOfTheLevelsThatEnded) {
    constexpr int KillAfterSeconds = 8;  // the level ends in its first 20 frames
    const RunResult run = RunSkyhoist("--headless --seed 7 --frames 100000000 --input " +
                                          PlayFile("CompleteThenFail.txt").string() +
                                          " --level-report " + ReportPath().string(),
                                      KillAfterSeconds);
    ASSERT_EQ(run.exitCode, 137) << "the run ended before it was killed";
    const auto report = Report();
    ASSERT_THAT(report, SizeIs(1));
    EXPECT_EQ(report[0]["result"], "complete");
}

TEST_F(RunnerAutoplay, ALevelThatOutlastsItsFramesStopsTheRun) {
    const RunResult run = Autoplay(1, "--max-level-frames 60");
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_THAT(run.err, HasSubstr("level 1 did not end within 60 frames of play"));
    // A level that was cut off has not ended, so it gets no line, neither won nor lost.
    EXPECT_THAT(Report(), IsEmpty());
}

TEST_F(RunnerAutoplay, OptionsThatCannotGoTogetherAreRefused) {
    // The script file exists, so the first case is refused for the combination and not for a
    // missing file.
    const std::string input = folder.Write("input.txt", "").string();
    for (const auto& [options, complaint] : std::vector<std::pair<std::string, std::string>>{
             {"--autoplay --input " + input, "excludes"},
             {"--pilot careless", "requires --autoplay"},
             {"--autoplay --pilot reckless", "reckless"},
             {"--autoplay --levels 0", "out of range"},
             {"--autoplay --levels 2 --max-level-frames 0", "out of range"}}) {
        SCOPED_TRACE(options);
        const RunResult run = RunSkyhoist("--headless " + options);
        // The cases share one exit code, so the text of the complaint is what tells that the
        // intended rule refused the options.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr(complaint));
    }
}

}  // namespace
