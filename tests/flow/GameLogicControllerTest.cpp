/*
 * Drives a small level through its route of waypoints and checks which waypoint is current, which
 * channels are raised and in what order. A test places a level, runs a frame so the route enters
 * its first waypoint, then defeats an enemy or raises news by hand and compares the recorded
 * channel names. The recorders fill up from the moment the fixture is built, so tests empty them
 * just before the step they judge. Levels being destroyed, or standing beside a newer one, are
 * covered too, because levels share the same global channels.
 */
#include "flow/GameLogicController.h"

#include "core/EventCollection.h"
#include "enemies/UnitSpawner.h"
#include "flow/Waypoint.h"
#include "platform/diagnostics/DebugLog.h"
#include "squad/SquadMember.h"
#include "tests/flow/FlowTestSupport.h"
#include "tests/flow/PayloadLog.h"
#include "tests/flow/RouteTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using FlowTesting::ChannelLog;
using FlowTesting::DefeatNextEnemy;
using FlowTesting::SimpleWaypoint;
using FlowTesting::SpawnerNamed;
using FlowTesting::WaypointNamed;
using FlowTesting::WaypointSetup;
using Platform::SceneObject;
using Skyhoist::EventCollection;
using Skyhoist::GameLogicController;
using Skyhoist::Waypoint;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Waypoints "Waypoint 0", "Waypoint 1", ... of one enemy each.
std::vector<WaypointSetup> Route(int length) {
    std::vector<WaypointSetup> route;
    for (int i = 0; i < length; ++i) {
        // WaypointAt looks waypoints up by this same name, so the two must stay in step. With no
        // squad count given, the waypoint announces 0 members.
        route.push_back(SimpleWaypoint("Waypoint " + std::to_string(i), 1));
    }
    return route;
}

class GameLogicControllerTest : public Testing::SceneTest {
protected:
    // A second call leaves the earlier level standing and only points `level` at the new one, so
    // Controller and WaypointAt then speak of the newest level.
    SceneObject& PlaceLevel(const std::vector<WaypointSetup>& route, int missingEntryAt = -1) {
        level = &scene.Instantiate(*FlowTesting::MakeRoute(route, missingEntryAt));
        return *level;
    }
    GameLogicController& Controller() const { return *level->GetComponent<GameLogicController>(); }
    Waypoint& WaypointAt(int index) const {
        return WaypointNamed(*level, "Waypoint " + std::to_string(index));
    }
    // Defeats the waypoint's enemy, then lets the next waypoint's units come.
    void Clear(int index) {
        // A failed ASSERT returns from Clear alone; the calling test carries on and may report
        // follow-up failures.
        ASSERT_TRUE(DefeatNextEnemy(SpawnerNamed(WaypointAt(index), "Enemies")));
        // The pause lets the next waypoint spawn its single enemy, which the callers check or
        // defeat next.
        RunFrames(3);
    }
    // Raises the news directly, without hurting a soldier; the fixture's soldier serves only as
    // the payload.
    void DefeatSquadMember() { EventCollection::squadMemberDefeated.Invoke(soldier); }

    // Null until PlaceLevel runs, so Controller and WaypointAt must not be called before it. It is
    // not reset when a test destroys the level.
    SceneObject* level = nullptr;
    Skyhoist::SquadMember& soldier =
        scene.CreateObject("Soldier").AddComponent<Skyhoist::SquadMember>();
    FlowTesting::PayloadLog<Waypoint> moves{EventCollection::moveToNextWaypoint};
    Platform::DebugLog::Capture log;
    ChannelLog channels;
};

TEST_F(GameLogicControllerTest, EntersWaypointZeroOnItsFirstFrameWithoutNews) {
    PlaceLevel(Route(2));
    const Skyhoist::UnitSpawner& first = SpawnerNamed(WaypointAt(0), "Enemies");
    EXPECT_TRUE(first.SpawnObjectList().empty());
    EXPECT_EQ(Controller().CurrentWaypoint(), nullptr);

    RunFrame();
    EXPECT_EQ(first.SpawnObjectList().size(), 1u);
    EXPECT_EQ(Controller().CurrentWaypoint(), &WaypointAt(0));
    EXPECT_EQ(Controller().CurrentWaypointIndex(), 0);
    EXPECT_TRUE(SpawnerNamed(WaypointAt(1), "Enemies").SpawnObjectList().empty());
    // Entering the first waypoint is silent: moveToNextWaypoint is raised only for later ones.
    EXPECT_THAT(channels.Raised(), IsEmpty());
}

class RouteTest : public GameLogicControllerTest, public ::testing::WithParamInterface<int> {};

TEST_P(RouteTest, EachClearEntersTheNextWaypointAndTheLastCompletesTheRoute) {
    const int length = GetParam();
    PlaceLevel(Route(length));
    RunFrame();
    // Stops one short of the last waypoint, whose clear ends the route instead. Length 3 clears 0
    // and 1 here; length 1 skips the loop.
    for (int i = 0; i + 1 < length; ++i) {
        channels.Take();
        Clear(i);
        EXPECT_THAT(channels.Raised(),
                    ElementsAre("enemyDefeated", "waypointClear", "moveToNextWaypoint"));
        // The payload is the waypoint being entered, not the one just cleared.
        EXPECT_EQ(moves.payloads.back(), &WaypointAt(i + 1));
        EXPECT_EQ(Controller().CurrentWaypointIndex(), i + 1);
        EXPECT_EQ(SpawnerNamed(WaypointAt(i + 1), "Enemies").SpawnObjectList().size(), 1u)
            << "entered";
    }
    channels.Take();
    Clear(length - 1);
    EXPECT_THAT(channels.Raised(),
                ElementsAre("enemyDefeated", "waypointClear", "waypointsAllClear"));
    // `moves` is never emptied, so it counts the whole route: 2 moves for length 3, none for
    // length 1. The last clear must add none.
    EXPECT_EQ(moves.payloads.size(), static_cast<std::size_t>(length - 1));
    // The index stays on the last waypoint after completion rather than running past the end.
    EXPECT_EQ(Controller().CurrentWaypointIndex(), length - 1);
    EXPECT_EQ(Controller().CurrentWaypoint(), &WaypointAt(length - 1));
}

INSTANTIATE_TEST_SUITE_P(Lengths, RouteTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& length) {
                             return std::to_string(length.param) + "Waypoints";
                         });

// `defeats` may exceed `squadMembers`, which drives the waypoint's count below zero.
struct LadderCase {
    const char* name;
    int squadMembers;
    int defeats;
    bool levelFails;
};

class EmptyLadderTest : public GameLogicControllerTest,
                        public ::testing::WithParamInterface<LadderCase> {};

TEST_P(EmptyLadderTest, FailsOnlyWhenNoSquadMemberIsLeftToPickUp) {
    const LadderCase& c = GetParam();
    PlaceLevel({SimpleWaypoint("Waypoint 0", 1, c.squadMembers)});
    // The wait grows with the squad to be spawned: 5 frames for three members, 2 for none.
    RunFrames(c.squadMembers + 2);
    for (int i = 0; i < c.defeats; ++i) {
        DefeatSquadMember();
    }
    // Drops the squadMemberDefeated entries raised by the loop, leaving only what the emptied
    // ladder causes.
    channels.Take();
    EventCollection::squadMembersOnLadderAllDefeated.Invoke();

    // The level fails at zero or below: 3 members less 1 defeat leaves 2 and play goes on, while 1
    // less 2 gives -1, logged as "_-1", and fails.
    const int left = c.squadMembers - c.defeats;
    EXPECT_THAT(log.Lines(),
                ElementsAre("OnSquadMemberOnLadderAllDefeated_" + std::to_string(left)));
    if (c.levelFails) {
        EXPECT_THAT(channels.Raised(),
                    ElementsAre("squadMembersOnLadderAllDefeated", "squadMembersAllDefeated"));
    } else {
        EXPECT_THAT(channels.Raised(), ElementsAre("squadMembersOnLadderAllDefeated"));
    }
}

INSTANTIATE_TEST_SUITE_P(Amounts, EmptyLadderTest,
                         ::testing::Values(LadderCase{"TwoStillWaiting", 3, 1, false},
                                           LadderCase{"OneStillWaiting", 1, 0, false},
                                           LadderCase{"NoneLeft", 2, 2, true},
                                           LadderCase{"NoneAnnounced", 0, 0, true},
                                           LadderCase{"BelowZero", 1, 2, true}),
                         FlowTesting::CaseName{});

TEST_F(GameLogicControllerTest, AnEmptyLadderIsJudgedByTheCurrentWaypoint) {
    // The counts differ on purpose: judged by waypoint 0, with no members, the level would fail;
    // waypoint 1 still has 2.
    PlaceLevel({SimpleWaypoint("Waypoint 0", 1, 0), SimpleWaypoint("Waypoint 1", 1, 2)});
    RunFrame();
    Clear(0);
    channels.Take();
    EventCollection::squadMembersOnLadderAllDefeated.Invoke();
    EXPECT_THAT(log.Lines(), ElementsAre("OnSquadMemberOnLadderAllDefeated_2"));
    EXPECT_EQ(channels.Count("squadMembersAllDefeated"), 0);
}

TEST_F(GameLogicControllerTest, AMissingRouteEntryStallsTheRouteWithoutCompletingIt) {
    PlaceLevel(Route(2), 1);
    RunFrame();
    channels.Take();
    Clear(0);
    // The exact list rules out both moveToNextWaypoint and waypointsAllClear: a gap is not taken
    // for the end of the route.
    EXPECT_THAT(channels.Raised(), ElementsAre("enemyDefeated", "waypointClear"));
    EXPECT_EQ(Controller().CurrentWaypoint(), nullptr);
}

TEST_F(GameLogicControllerTest, ARouteWithoutAFirstWaypointStartsNothing) {
    PlaceLevel(Route(1), 0);
    RunFrame();
    EXPECT_EQ(Controller().CurrentWaypoint(), nullptr);
    // The waypoint object still exists in the level and can be found by name; only the route's
    // link to it is empty.
    EXPECT_TRUE(SpawnerNamed(WaypointAt(0), "Enemies").SpawnObjectList().empty());
    EXPECT_THAT(channels.Raised(), IsEmpty());
}

TEST_F(GameLogicControllerTest, ALevelThatIsGoneHearsNoNews) {
    PlaceLevel(Route(2));
    RunFrame();
    scene.DestroyImmediate(*level);
    channels.Take();
    EventCollection::squadMembersOnLadderAllDefeated.Invoke();
    // The controller logs a line when it hears this news, so an empty log shows that it no longer
    // listens.
    EXPECT_THAT(log.Lines(), IsEmpty());
    EXPECT_THAT(channels.Raised(), ElementsAre("squadMembersOnLadderAllDefeated"));
}

// A retry makes the new level in the frame the old one is destroyed, so for that
// frame both routes hear the same news: a clear in the old level must leave the new
// route where it is.
TEST_F(GameLogicControllerTest, AClearInAnotherLevelLeavesThisRouteWhereItIs) {
    // Keeps a reference to the first level, since the next PlaceLevel overwrites `level`.
    SceneObject& old = PlaceLevel(Route(3));
    RunFrame();
    PlaceLevel(Route(3));
    RunFrame();
    channels.Take();
    ASSERT_TRUE(DefeatNextEnemy(SpawnerNamed(WaypointNamed(old, "Waypoint 0"), "Enemies")));
    RunFrames(3);
    // The old route moving on proves the clear was really heard, so the new route staying at 0
    // means something.
    EXPECT_EQ(old.GetComponent<GameLogicController>()->CurrentWaypointIndex(), 1);
    EXPECT_EQ(Controller().CurrentWaypointIndex(), 0);
    EXPECT_EQ(Controller().CurrentWaypoint(), &WaypointAt(0));
    EXPECT_FALSE(WaypointAt(0).IsClear());
}

// A next level or a retry builds the new level in the old one's last frame, where a
// shot already in flight may still clear a waypoint or empty the ladder. The old route
// must then fly nobody on and end no level: the new level hears the same channels.
struct LeavingCase {
    const char* name;
    std::vector<WaypointSetup> route;
    bool clears;  // the first waypoint's enemy falls; otherwise the ladder empties
};

// GoogleTest finds this by the argument's namespace and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const LeavingCase& c, std::ostream* out) { *out << c.name; }

class LeavingLevelTest : public GameLogicControllerTest,
                         public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(LeavingLevelTest, ALevelBeingTornDownMovesNothingOnAndEndsNothing) {
    const LeavingCase& c = GetParam();
    PlaceLevel(c.route);
    RunFrame();
    // Unlike DestroyImmediate, this leaves the level reachable until the frame ends, so its enemy
    // can still be defeated below.
    scene.Destroy(*level);
    channels.Take();
    if (c.clears) {
        // Clear is not used here because it runs frames, and the level would be gone after the
        // first.
        ASSERT_TRUE(DefeatNextEnemy(SpawnerNamed(WaypointAt(0), "Enemies")));
        EXPECT_THAT(channels.Raised(), ElementsAre("enemyDefeated", "waypointClear"));
    } else {
        EventCollection::squadMembersOnLadderAllDefeated.Invoke();
        EXPECT_THAT(channels.Raised(), ElementsAre("squadMembersOnLadderAllDefeated"));
    }
    EXPECT_THAT(moves.payloads, IsEmpty());
}

// In a level that stays, these cases would move on, complete the route and fail the level, in that
// order.
INSTANTIATE_TEST_SUITE_P(News, LeavingLevelTest,
                         ::testing::Values(LeavingCase{"AClearBeforeTheNextWaypoint", Route(2),
                                                       true},
                                           LeavingCase{"TheLastClear", Route(1), true},
                                           LeavingCase{"AnEmptyLadderWithNobodyLeft",
                                                       {SimpleWaypoint("Waypoint 0", 1, 0)},
                                                       false}),
                         FlowTesting::CaseName{});

}  // namespace
