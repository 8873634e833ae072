// Levels played through the runner as a player would, with committed input
// scripts; the checks read the event log and the end-of-run dump.
#include "tests/app/RunnerRun.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const std::filesystem::path FlyForward = PlayFile("FlyForward.txt");

TEST_F(RunnerRun, TheFirstLevelIsWonByTheSoldiersItPicksUp) {
    ASSERT_EQ(PlayScript(1200, FlyForward).exitCode, 0);
    const auto log = Events();
    const auto counts = PayloadsOf(log, "squadMemberAmountUpdate");
    ASSERT_GE(counts.size(), 3u);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 2);
    // The enemies shoot back: a soldier falls from the ladder and the count drops.
    EXPECT_FALSE(FramesOf(log, "squadMemberDefeated").empty());
    EXPECT_TRUE(std::adjacent_find(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                    return b.template get<int>() < a.template get<int>();
                }) != counts.end());
    EXPECT_EQ(FramesOf(log, "enemyDefeated").size(), 3u + 4u) << "every enemy of both waypoints";
    EXPECT_EQ(FramesOf(log, "waypointClear").size(), 2u);
    EXPECT_EQ(FramesOf(log, "moveToNextWaypoint").size(), 1u);
    EXPECT_EQ(FramesOf(log, "nextWaypointEnter").size(), 1u);
    const auto complete = FramesOf(log, "gameComplete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(FramesOf(log, "waypointsAllClear"), complete);
    EXPECT_THAT(FramesOf(log, "gameFail"), IsEmpty());
    EXPECT_THAT(FramesOf(log, "debugNextLevel"), IsEmpty()) << "no debug key";
}

// The other shipped levels, each played alone from its start with the same flight.
struct ShippedLevel {
    const char* file;
    int frames;
    std::size_t enemies;
    std::size_t waypoints;
};

TEST_F(RunnerRun, EveryOtherShippedLevelIsWonByTheSameFlight) {
    for (const ShippedLevel level :
         {ShippedLevel{"Level2.json", 1250, 9, 3}, ShippedLevel{"Level3.json", 1000, 9, 2},
          ShippedLevel{"Level4.json", 1000, 6, 2}, ShippedLevel{"Level5.json", 1000, 4, 2},
          ShippedLevel{"Level6.json", 1000, 6, 2}, ShippedLevel{"Level7.json", 1400, 9, 3}}) {
        SCOPED_TRACE(level.file);
        const auto file = std::filesystem::path{SKYHOIST_ASSETS} / "levels" / level.file;
        ASSERT_EQ(PlayScript(level.frames, FlyForward, 7, OnlyLevel(file)).exitCode, 0);
        const auto log = Events();
        EXPECT_EQ(FramesOf(log, "enemyDefeated").size(), level.enemies);
        EXPECT_EQ(FramesOf(log, "waypointClear").size(), level.waypoints);
        EXPECT_EQ(FramesOf(log, "gameComplete").size(), 1u);
        EXPECT_THAT(FramesOf(log, "gameFail"), IsEmpty());
        EXPECT_THAT(FramesOf(log, "debugNextLevel"), IsEmpty());
    }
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

}  // namespace
