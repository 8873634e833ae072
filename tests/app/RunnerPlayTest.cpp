// Levels played through the runner as a player would, with committed input
// scripts; the checks read the event log and the end-of-run dump.
#include "tests/app/RunnerRun.h"

#include <gmock/gmock.h>

using namespace Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The pilot fetches the squad waiting beside each waypoint, holds off while it fights,
// and flies on: the first level is won by the soldiers it picks up.
TEST_F(RunnerRun, TheFirstLevelIsWonByTheSoldiersItPicksUp) {
    const auto level = std::filesystem::path{SKYHOIST_ASSETS} / "levels" / "Level1.json";
    ASSERT_EQ(PlayAutoplay(3000, 7, "--levels 1 " + OnlyLevel(level)).exitCode, 0);
    const auto log = Events();
    const auto counts = PayloadsOf(log, "squadMemberAmountUpdate");
    ASSERT_GE(counts.size(), 3u);
    EXPECT_EQ(counts[0], 1);
    const auto starts = FramesOf(log, "pressStartButton");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_GT(FramesOf(log, "squadMemberAmountUpdate")[0], starts[0])
        << "the squad waits out of reach until the helicopter is flown to it";
    EXPECT_EQ(FramesOf(log, "enemyDefeated").size(), 5u + 7u) << "every enemy of both waypoints";
    EXPECT_EQ(FramesOf(log, "waypointClear").size(), 2u);
    EXPECT_EQ(FramesOf(log, "moveToNextWaypoint").size(), 1u);
    EXPECT_EQ(FramesOf(log, "nextWaypointEnter").size(), 1u);
    const auto complete = FramesOf(log, "gameComplete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(FramesOf(log, "waypointsAllClear"), complete);
    EXPECT_THAT(FramesOf(log, "gameFail"), IsEmpty());
    EXPECT_THAT(FramesOf(log, "debugNextLevel"), IsEmpty()) << "no debug key";
}

// One soldier against six human enemies, hovering where it was picked up: they shoot
// it off the ladder, and with nobody left to pick up the level fails in that frame,
// after the route has counted the defeat.
TEST_F(RunnerRun, LosingTheLastSoldierWithNobodyLeftToPickUpFailsTheLevel) {
    ASSERT_EQ(Play(600, "", 7, OnlyLevel(PlayFile("Outgunned.json"))).exitCode, 0);
    const auto log = Events();
    EXPECT_THAT(PayloadsOf(log, "squadMemberAmountUpdate"), ElementsAre(1, 0));
    const auto defeated = FramesOf(log, "squadMemberDefeated");
    ASSERT_EQ(defeated.size(), 1u);
    EXPECT_THAT(FramesOf(log, "squadMembersOnLadderAllDefeated"), ElementsAre(defeated[0]));
    EXPECT_THAT(FramesOf(log, "squadMembersAllDefeated"), ElementsAre(defeated[0]));
    EXPECT_THAT(FramesOf(log, "gameFail"), ElementsAre(defeated[0]));
    EXPECT_THAT(FramesOf(log, "gameComplete"), IsEmpty());
}

// The ground holds what falls on it: the enemies the squad brings down lie where
// they fell, rather than dropping through the floor for the rest of the level.
TEST_F(RunnerRun, DefeatedEnemiesLieOnTheGround) {
    const auto level = std::filesystem::path{SKYHOIST_ASSETS} / "levels" / "Level1.json";
    ASSERT_EQ(PlayAutoplay(1000, 7, OnlyLevel(level)).exitCode, 0);
    ASSERT_EQ(FramesOf(Events(), "waypointClear").size(), 1u);
    const nlohmann::json dump = Dump();
    int lying = 0;
    for (const auto& object : dump["objects"]) {
        const std::string path = object["path"];
        if (path.find("/Enemies/") == std::string::npos || !path.ends_with("Ragdoll/Pelvis") ||
            !object["activeInHierarchy"]) {
            continue;
        }
        ++lying;
        EXPECT_GT(object["position"][1].get<float>(), 0.0f) << path;
        EXPECT_LT(object["position"][1].get<float>(), 0.5f) << path;
    }
    EXPECT_EQ(lying, 5) << "the first waypoint's enemies";
}

}  // namespace
