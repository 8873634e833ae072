/*
 * Follows a waypoint from entry to clear. Entering it sets its spawners going, and each defeat of
 * an enemy they brought brings it nearer to raising waypointClear with itself as the payload. The
 * tests place waypoints built from a WaypointSetup, enter them, then report defeats through
 * DefeatNextEnemy or DefeatSquadMember and read back the waypoint and the `cleared` log. Defeats
 * travel through the shared events of EventCollection, so several waypoints in one scene hear the
 * same news and have to pick out what concerns them.
 */
#include "flow/Waypoint.h"

#include "core/EventCollection.h"
#include "enemies/UnitSpawner.h"
#include "platform/diagnostics/DebugLog.h"
#include "squad/SquadMember.h"
#include "tests/flow/FlowTestSupport.h"
#include "tests/flow/PayloadLog.h"
#include "tests/flow/RouteTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using EnemyTesting::GroundPoints;
using EnemyTesting::MakeEnemy;
using EnemyTesting::SpawnerSetup;
using FlowTesting::DefeatNextEnemy;
using FlowTesting::SimpleWaypoint;
using FlowTesting::SpawnerNamed;
using FlowTesting::WaypointSetup;
using Platform::Vec3;
using Skyhoist::EventCollection;
using Skyhoist::UnitSpawner;
using Skyhoist::Waypoint;
using ::testing::ElementsAre;

// `amount` is how many enemies the spawner is asked for and `stored` how many ground points it
// gets. The smaller number decides what comes: 5 asked for with 2 points brings 2.
SpawnerSetup Enemies(const char* name, int amount, int stored) {
    return {.name = name, .unit = MakeEnemy(), .amount = amount, .positions = GroundPoints(stored)};
}

class WaypointTest : public Testing::SceneTest {
protected:
    // Members are built before this body runs, so the soldier is already in the scene for the
    // first frame.
    WaypointTest() { RunFrame(); }

    // The scene owns what is returned; the reference dies with the waypoint's scene object.
    Waypoint& Place(const WaypointSetup& setup) {
        return *scene.Instantiate(*FlowTesting::MakeWaypoint(setup)).GetComponent<Waypoint>();
    }

    // Enters the waypoint and lets every one of its units come.
    void Enter(Waypoint& waypoint) {
        waypoint.EnterWaypoint();
        // Ten frames are enough only for setups that spawn at once. A test that turns
        // instantSpawns off has to count its own frames.
        RunFrames(10);
    }

    // The same soldier is reported on each call, so the waypoints' counts fall by news received
    // and not by distinct soldiers.
    void DefeatSquadMember() { EventCollection::squadMemberDefeated.Invoke(soldier); }

    Skyhoist::SquadMember& soldier =
        scene.CreateObject("Soldier").AddComponent<Skyhoist::SquadMember>();
    // Keeps the waypoints that waypointClear was raised with, in order, so a test can tell both
    // which one cleared and how often.
    FlowTesting::PayloadLog<Waypoint> cleared{EventCollection::waypointClear};
    Platform::DebugLog::Capture log;
};

TEST_F(WaypointTest, ClearsOnTheLastOfItsSpawnersEnemiesAndSaysSoOnce) {
    // The waypoint owes 3 + 2 = 5 enemies; the missing spawner must neither add to that nor break
    // the entry.
    WaypointSetup setup{.enemySpawners = {Enemies("Three", 3, 3), Enemies("Two", 2, 2)},
                        .withMissingSpawner = true};
    Waypoint& waypoint = Place(setup);
    Enter(waypoint);
    UnitSpawner& three = SpawnerNamed(waypoint, "Three");
    UnitSpawner& two = SpawnerNamed(waypoint, "Two");

    // Four of the five fall, taken in turn from both spawners, which leaves one enemy of Three to
    // hold the waypoint open.
    for (UnitSpawner* spawner : {&three, &two, &three, &two}) {
        ASSERT_TRUE(DefeatNextEnemy(*spawner));
    }
    EXPECT_FALSE(waypoint.IsClear());
    EXPECT_TRUE(cleared.payloads.empty());

    ASSERT_TRUE(DefeatNextEnemy(three));
    EXPECT_TRUE(waypoint.IsClear());
    EXPECT_THAT(cleared.payloads, ElementsAre(&waypoint));

    // More of its own enemies fall after the clear: no second news.
    three.SpawnObjects();
    ASSERT_TRUE(DefeatNextEnemy(three));
    EXPECT_TRUE(waypoint.IsClear());
    EXPECT_EQ(cleared.payloads.size(), 1u);
}

TEST_F(WaypointTest, CountsOnlyTheEnemiesItsOwnSpawnersBrought) {
    // The first waypoint owes one enemy and the second two, so a defeat credited to the wrong one
    // would show at once.
    Waypoint& first = Place(SimpleWaypoint("First", 1));
    Waypoint& second = Place(SimpleWaypoint("Second", 2));
    Enter(first);
    Enter(second);

    ASSERT_TRUE(DefeatNextEnemy(SpawnerNamed(second, "Enemies")));
    EXPECT_FALSE(first.IsClear()) << "one defeat would have cleared it";
    ASSERT_TRUE(DefeatNextEnemy(SpawnerNamed(second, "Enemies")));
    EXPECT_THAT(cleared.payloads, ElementsAre(&second));
    EXPECT_FALSE(first.IsClear());
}

TEST_F(WaypointTest, DefeatsBeforeItIsEnteredAreIgnored) {
    Waypoint& waypoint = Place(SimpleWaypoint("Early", 1));
    UnitSpawner& spawner = SpawnerNamed(waypoint, "Enemies");
    spawner.SpawnObjects();  // one of its enemies, before the helicopter gets there
    ASSERT_TRUE(DefeatNextEnemy(spawner));
    EXPECT_FALSE(waypoint.IsClear());
    EXPECT_TRUE(cleared.payloads.empty());

    // Entry brings a fresh enemy and starts the count at one owed. The earlier defeat must not be
    // set against it.
    Enter(waypoint);
    EXPECT_FALSE(waypoint.IsClear());
    ASSERT_TRUE(DefeatNextEnemy(spawner));
    EXPECT_TRUE(waypoint.IsClear());
}

TEST_F(WaypointTest, WaitsOnlyForTheEnemiesThatReallyCome) {
    // Five are asked for but only two points exist, so a count taken from the amount would still
    // wait for three more after both defeats.
    Waypoint& waypoint = Place({.enemySpawners = {Enemies("Short", 5, 2)}});
    Enter(waypoint);
    ASSERT_TRUE(DefeatNextEnemy(SpawnerNamed(waypoint, "Short")));
    ASSERT_TRUE(DefeatNextEnemy(SpawnerNamed(waypoint, "Short")));
    EXPECT_TRUE(waypoint.IsClear());
}

TEST_F(WaypointTest, AWaypointOwedNoEnemiesNeverClears) {
    Waypoint& empty = Place({.name = "Empty", .enemySpawners = {Enemies("None", 3, 0)}});
    Waypoint& other = Place(SimpleWaypoint("Other", 1));
    Enter(empty);
    Enter(other);
    // This defeat passes through the empty waypoint's handler while nothing is owed there. A count
    // of zero alone must not be taken for a clear.
    ASSERT_TRUE(DefeatNextEnemy(SpawnerNamed(other, "Enemies")));
    EXPECT_FALSE(empty.IsClear());
}

TEST_F(WaypointTest, EverySquadMemberDefeatLowersEveryEnteredWaypointsCount) {
    // The last argument is the number of squad members: 2, 3 and 4. The third waypoint still reads
    // 0 below because its count is only made on entry.
    Waypoint& carried = Place(SimpleWaypoint("Carried", 1, 2));
    Waypoint& current = Place(SimpleWaypoint("Current", 1, 3));
    Waypoint& ahead = Place(SimpleWaypoint("Ahead", 1, 4));
    Enter(carried);
    ASSERT_TRUE(DefeatNextEnemy(SpawnerNamed(carried, "Enemies")));
    ASSERT_TRUE(carried.IsClear());
    Enter(current);
    EXPECT_EQ(carried.SquadMemberAmount(), 2);
    EXPECT_EQ(current.SquadMemberAmount(), 3);

    DefeatSquadMember();
    EXPECT_EQ(carried.SquadMemberAmount(), 1) << "a clear waypoint keeps counting";
    EXPECT_EQ(current.SquadMemberAmount(), 2);
    EXPECT_EQ(ahead.SquadMemberAmount(), 0) << "not entered";

    // Three more defeats after the first take the counts from 1 to -2 and from 2 to -1: they are
    // not held at zero.
    for (int i = 0; i < 3; ++i) {
        DefeatSquadMember();
    }
    EXPECT_EQ(carried.SquadMemberAmount(), -2);
    EXPECT_EQ(current.SquadMemberAmount(), -1);
}

TEST_F(WaypointTest, SquadMemberAmountAddsUpWhatItsSpawnersReallyBring) {
    WaypointSetup setup = SimpleWaypoint("Busy", 1);
    // Two of two come from the first spawner and one of four from the second, which has a single
    // point, so the sum is 3 and not 6.
    setup.squadSpawners = {{.name = "Full",
                            .unit = EnemyTesting::MakePlainUnit("Member"),
                            .amount = 2,
                            .positions = GroundPoints(2)},
                           {.name = "Short",
                            .unit = EnemyTesting::MakePlainUnit("Member"),
                            .amount = 4,
                            .positions = GroundPoints(1)}};
    setup.withMissingSpawner = true;
    Waypoint& waypoint = Place(setup);
    Enter(waypoint);
    EXPECT_EQ(waypoint.SquadMemberAmount(), 3);
}

// With the waypoint's own pauses and waits, squad members come first at a slow pace and
// enemies later at a quick one, all of them started together on entry.
TEST_F(WaypointTest, HandsItsSpawnersItsOwnPacing) {
    WaypointSetup setup = SimpleWaypoint("Paced", 3, 3);
    setup.instantSpawns = false;
    Waypoint& waypoint = Place(setup);
    const UnitSpawner& squad = SpawnerNamed(waypoint, "Squad");
    const UnitSpawner& enemies = SpawnerNamed(waypoint, "Enemies");
    waypoint.EnterWaypoint();

    struct Checkpoint {
        int frame;
        std::size_t squad;
        std::size_t enemies;
    };
    // Most entries come in pairs, the frame before a spawn and the frame of it, to pin the exact
    // frame. Squad members arrive at 15 and 75, sixty frames apart; enemies at 30, 45 and 60,
    // fifteen apart.
    const Checkpoint checkpoints[] = {{14, 0, 0}, {15, 1, 0}, {29, 1, 0}, {30, 1, 1},
                                      {45, 1, 2}, {60, 1, 3}, {74, 1, 3}, {75, 2, 3}};
    int frame = 0;
    for (const Checkpoint& c : checkpoints) {
        // RunFrames takes a number of frames to run, so only the gap since the last checkpoint is
        // run: 14, then 1, then 14.
        RunFrames(c.frame - frame);
        frame = c.frame;
        EXPECT_EQ(squad.SpawnObjectList().size(), c.squad) << "frame " << frame;
        EXPECT_EQ(enemies.SpawnObjectList().size(), c.enemies) << "frame " << frame;
    }
}

TEST_F(WaypointTest, EnemyUnitsPositionIsWhereItsMarkerStands) {
    WaypointSetup setup = SimpleWaypoint("Marked", 1);
    setup.enemyUnitsPosition = {2.0f, 0.0f, 12.0f};
    Waypoint& waypoint = Place(setup);
    // Moving the waypoint after it was made shows that the marker follows it: (2, 0, 12) + (0, 1,
    // 30) = (2, 1, 42).
    waypoint.GetTransform().SetPosition({0.0f, 1.0f, 30.0f});
    EXPECT_EQ(waypoint.EnemyUnitsPosition(), Vec3(2.0f, 1.0f, 42.0f));
}

TEST_F(WaypointTest, AWaypointThatIsGoneHearsNoNews) {
    Waypoint& waypoint = Place(SimpleWaypoint("Gone", 1, 1));
    Enter(waypoint);
    // This waypoint is never entered, so its enemy's defeat clears nothing of its own and the log
    // has to stay empty.
    UnitSpawner& other = SpawnerNamed(Place(SimpleWaypoint("Other", 1)), "Enemies");
    other.SpawnObjects();
    scene.DestroyImmediate(waypoint.GetSceneObject());
    DefeatSquadMember();
    ASSERT_TRUE(DefeatNextEnemy(other));  // would reach freed memory if still subscribed
    EXPECT_TRUE(cleared.payloads.empty());
}

}  // namespace
