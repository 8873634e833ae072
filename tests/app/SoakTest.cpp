// The short soak: the mixed pilot plays level after level through the
// next-level and retry buttons, and the run stays healthy. The long form is
// scripts/soak.sh; under the sanitizers this plays a few levels, as every
// test of the sanitizer build does, and any report or leak fails it.
#include "tests/app/RunnerRun.h"

#include <gmock/gmock.h>

#include <set>

using namespace Testing;
using ::testing::Contains;
using ::testing::SizeIs;

namespace {

#ifdef SKYHOIST_SANITIZED
constexpr int Levels = 3;
#else
constexpr int Levels = 50;
#endif

TEST_F(RunnerRun, TheShortSoakPlaysLevelAfterLevelWithoutGrowing) {
    const auto report = folder.Path() / "levels.jsonl";
    const RunResult run =
        RunSkyhoist("--headless --autoplay --pilot mixed --seed 1 --levels " +
                    std::to_string(Levels) + " --level-report " + report.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = JsonLines(folder.Read("levels.jsonl"));
    ASSERT_THAT(lines, SizeIs(Levels));
    std::vector<std::string> results;
    for (const auto& line : lines) {
        results.push_back(line["result"].get<std::string>());
    }
    EXPECT_THAT(results, Contains("complete"));
    if (Levels >= 10) {
        EXPECT_THAT(results, Contains("fail")) << "the careless levels lead through retry";
        // Once every level has been won, played to its end, what the process held
        // at its peak then is all it should ever need. A lost level can end early,
        // before its busiest fight.
        std::set<std::string> won;
        std::size_t allWon = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (results[i] == "complete" &&
                won.insert(lines[i]["name"].get<std::string>()).second) {
                allWon = i;
            }
        }
        ASSERT_LT(allWon + 10, lines.size()) << "too few levels after the last first win";
        const double afterAll = lines[allWon]["peakMemoryKB"].get<double>();
        const double atEnd = lines.back()["peakMemoryKB"].get<double>();
        EXPECT_LE(atEnd, afterAll * 1.05) << "peak memory grew from " << afterAll << " kB";
    }
}

}  // namespace
