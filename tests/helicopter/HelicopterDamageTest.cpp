#include "tests/helicopter/HelicopterTestSupport.h"

#include "flow/GameLogicController.h"
#include "flow/Waypoint.h"
#include "helicopter/PlayerInput.h"
#include "platform/diagnostics/DebugLog.h"
#include "tests/flow/PayloadLog.h"
#include "tests/flow/RouteTestSupport.h"
#include "tests/support/MathsMatchers.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace HelicopterTesting;
using Platform::Vec3;
using Skyhoist::SquadMember;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::VecNear;

// Shared by all hits here; no expectation depends on it.
constexpr Vec3 HitDirection{0.0f, 0.0f, 0.4f};

// Find and GetComponent are dereferenced unchecked, so the helicopter needs a direct child "Shake"
// carrying the impulse source.
Platform::CameraImpulseSource& Shake(const Platform::SceneObject& helicopter) {
    return *helicopter.GetTransform()
                .Find("Shake")
                ->GetSceneObject()
                .GetComponent<Platform::CameraImpulseSource>();
}

// One hit defeats everyone aboard, the last picked up first; the ladder's
// emptying is told once, after the frame's updates, and the level is not
// failed by the hit itself.
TEST_F(HelicopterTest, AHitPassesToEveryoneAboardLastPickedUpFirst) {
    Build();
    Step();
    // The list follows the helicopter's own pick-up order, so aboard[2] is the last one taken.
    const std::vector<SquadMember*> aboard = TakeAboard(3);
    ASSERT_EQ(aboard.size(), 3u);
    // Both recorders start after the pick-ups; otherwise the three boarding announcements would
    // stand in front of the expected news.
    FlowTesting::PayloadLog<SquadMember> defeated(Skyhoist::EventCollection::squadMemberDefeated);
    NewsLog news;

    helicopter->TakeDamage(1.0f, RungPosition(0), HitDirection);

    EXPECT_THAT(defeated.payloads, ElementsAre(aboard[2], aboard[1], aboard[0]));
    // Three aboard give three pairs, with counts 3 - 1 = 2, then 1, then 0. Each loss is announced
    // in full before the next soldier is defeated. The list is exact, so a level failure or an
    // early emptying message would break it.
    EXPECT_THAT(news.Take(), ElementsAre("squadMemberDefeated", "squadMemberAmountUpdate 2",
                                         "squadMemberDefeated", "squadMemberAmountUpdate 1",
                                         "squadMemberDefeated", "squadMemberAmountUpdate 0"));
    EXPECT_EQ(helicopter->CurrentSquadMemberAmount(), 0);
    EXPECT_THAT(helicopter->RescuedSquadMembers(), IsEmpty());
    Step();
    EXPECT_THAT(news.Take(), ElementsAre("squadMembersOnLadderAllDefeated"));
    Step();
    EXPECT_THAT(news.Take(), IsEmpty()) << "the emptying is told once";
    // The shake belongs to the hit, not to the soldiers: three defeats still fire it once.
    EXPECT_EQ(Shake(*helicopterObject).FireCount(), 1);
}

// Without soldiers to absorb it, the hit raises the level's failure inside TakeDamage itself. No
// frame runs before the checks, so shake and effect must have started in the same call.
TEST_F(HelicopterTest, AHitWithNobodyAboardFailsTheLevelAndStillShows) {
    Build();
    Step();
    NewsLog news;
    const Vec3 hitPoint{0.5f, 10.2f, 1.0f};
    helicopter->TakeDamage(1.0f, hitPoint, HitDirection);
    EXPECT_THAT(news.Take(), ElementsAre("squadMembersAllDefeated"));
    EXPECT_EQ(Shake(*helicopterObject).FireCount(), 1);
    EXPECT_TRUE(HitEffect(0).IsPlaying());
    EXPECT_TRUE(VecNear(HitEffect(0).GetTransform().GetPosition(), hitPoint));
}

TEST_F(HelicopterTest, HitEffectsAreUsedInTurn) {
    Build();
    Step();
    // The default setup has three effects, so the fourth hit wraps round: hits 0, 1 and 2 use
    // effects 0, 1 and 2, and hit 3 uses effect 3 % 3 = 0. Effect 0 therefore ends at x = 4 while
    // the others keep x = 2 and x = 3.
    const std::vector<Vec3> hits = {{1, 10, 0}, {2, 10, 0}, {3, 10, 0}, {4, 10, 0}};
    for (const Vec3& hit : hits) {
        helicopter->TakeDamage(1.0f, hit, HitDirection);
        Step();
    }
    EXPECT_TRUE(VecNear(HitEffect(0).GetTransform().GetPosition(), hits[3]));
    EXPECT_TRUE(VecNear(HitEffect(1).GetTransform().GetPosition(), hits[1]));
    EXPECT_TRUE(VecNear(HitEffect(2).GetTransform().GetPosition(), hits[2]));
    EXPECT_EQ(Shake(*helicopterObject).FireCount(), 4);
}

TEST_F(HelicopterTest, ADefeatOnTheGroundChangesNothingAboard) {
    Build();
    Step();
    const std::vector<SquadMember*> aboard = TakeAboard(1);
    // Well out of reach: the rungs hang at x = z = 0 and are searched with radius 0.5, while this
    // soldier stands about 7 units to the side.
    SquadMember& waiting = PlaceSoldier({5.0f, 0.0f, 5.0f});
    Step();
    NewsLog news;
    waiting.TakeDamage(1.0f, Vec3{0.0f}, HitDirection);
    // An emptied ladder is announced after a frame's updates, so a frame must pass before the
    // exact list can rule that message out.
    Step();
    EXPECT_THAT(news.Take(), ElementsAre("squadMemberDefeated"));
    EXPECT_EQ(helicopter->CurrentSquadMemberAmount(), 1);
    ASSERT_EQ(helicopter->RescuedSquadMembers().size(), 1u);
    EXPECT_EQ(helicopter->RescuedSquadMembers()[0].Get(), aboard[0]);
}

// The route decides from the current waypoint's count of squad members, which
// the same defeat lowers. The decision must not depend on whether the
// helicopter or the route subscribed first.
struct EmptyLadderCase {
    const char* name;
    // Picks which of the two is instantiated first, and with that which subscribes first.
    bool helicopterFirst;
    // The waypoint's starting count. One soldier is boarded whatever the number, so 2 leaves one
    // still in play after the loss.
    int announcedSquadMembers;
    bool levelFails;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const EmptyLadderCase& c, std::ostream* out) { *out << c.name; }

class HelicopterEmptyLadderTest : public HelicopterTest,
                                  public ::testing::WithParamInterface<EmptyLadderCase> {};

// Both orders meet both outcomes: 1 - 1 = 0 fails the level, 2 - 1 = 1 does not.
INSTANTIATE_TEST_SUITE_P(
    SubscriptionOrders, HelicopterEmptyLadderTest,
    ::testing::Values(EmptyLadderCase{"HelicopterFirstLastSoldier", true, 1, true},
                      EmptyLadderCase{"RouteFirstLastSoldier", false, 1, true},
                      EmptyLadderCase{"HelicopterFirstOneLeft", true, 2, false},
                      EmptyLadderCase{"RouteFirstOneLeft", false, 2, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_P(HelicopterEmptyLadderTest, TheLastLossOnTheLadderIsJudgedOnTheUpdatedCount) {
    const EmptyLadderCase& c = GetParam();
    const Platform::TemplatePtr route = FlowTesting::MakeRoute(
        {FlowTesting::SimpleWaypoint("Waypoint 0", 1, c.announcedSquadMembers)});
    Platform::SceneObject* level = nullptr;
    if (c.helicopterFirst) {
        Build();
        level = &scene.Instantiate(*route);
    } else {
        level = &scene.Instantiate(*route);
        Build();
    }
    Step();  // the route enters its first waypoint
    const Skyhoist::Waypoint& waypoint = FlowTesting::WaypointNamed(*level, "Waypoint 0");
    // The later expectations subtract one from this count, so they mean something only if the
    // route has really entered the waypoint.
    ASSERT_EQ(waypoint.SquadMemberAmount(), c.announcedSquadMembers);
    std::vector<SquadMember*> aboard = TakeAboard(1);
    ASSERT_EQ(aboard.size(), 1u);

    Platform::DebugLog::Capture log;
    NewsLog news;
    // The soldier is hurt directly, not through the helicopter. The defeat lowers the waypoint's
    // count at once, and the emptied ladder is announced in the following frame, which is when the
    // route judges.
    aboard[0]->TakeDamage(1.0f, Vec3{0.0f}, HitDirection);
    Step();

    // The logged number is the count the route judged on. With two announced it must be 1; a route
    // reading the count too early would log 2.
    EXPECT_THAT(log.Lines(), Contains("OnSquadMemberOnLadderAllDefeated_" +
                                      std::to_string(c.announcedSquadMembers - 1)));
    // Other news is raised as well, so just the failure is counted: once or not at all.
    const std::vector<std::string> raised = news.Take();
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "squadMembersAllDefeated"),
              c.levelFails ? 1 : 0);
}

// With nobody aboard, the squad's last soldier shot while still waiting on the ground
// loses the level too; otherwise nothing could ever end it.
TEST_P(HelicopterEmptyLadderTest, ALossOnTheGroundWithNobodyAboardIsJudgedTheSameWay) {
    const EmptyLadderCase& c = GetParam();
    const Platform::TemplatePtr route = FlowTesting::MakeRoute(
        {FlowTesting::SimpleWaypoint("Waypoint 0", 1, c.announcedSquadMembers)});
    if (c.helicopterFirst) {
        Build();
        scene.Instantiate(*route);
    } else {
        scene.Instantiate(*route);
        Build();
    }
    SquadMember& waiting = PlaceSoldier({30.0f, 0.0f, 30.0f});  // out of the ladder's reach
    Step();  // the route enters its first waypoint

    NewsLog news;
    waiting.TakeDamage(1.0f, Vec3{0.0f}, HitDirection);
    Step();

    const std::vector<std::string> raised = news.Take();
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "squadMembersAllDefeated"),
              c.levelFails ? 1 : 0);
    EXPECT_EQ(helicopter->CurrentSquadMemberAmount(), 0);
}

// A retry builds the new level in the old one's last frame. A soldier of the old level
// shot then, or a loss aboard the old helicopter, must not end the new level at once.
TEST_F(HelicopterTest, NewsFromALevelBeingTornDownEndsNoLevel) {
    const Platform::TemplatePtr route =
        FlowTesting::MakeRoute({FlowTesting::SimpleWaypoint("Waypoint 0", 1, 1)});
    Build();
    scene.Instantiate(*route);
    SquadMember& oldSoldier = PlaceSoldier({30.0f, 0.0f, 30.0f});  // out of the ladder's reach
    Step();

    NewsLog news;
    scene.Destroy(oldSoldier.GetSceneObject());
    oldSoldier.TakeDamage(1.0f, Vec3{0.0f}, HitDirection);
    Step();
    EXPECT_THAT(news.Take(), ElementsAre("squadMemberDefeated"))
        << "the old soldier's fall judges no loss for the new level";

    const std::vector<SquadMember*> aboard = TakeAboard(1);
    ASSERT_EQ(aboard.size(), 1u);
    scene.Destroy(*helicopterObject);
    aboard[0]->TakeDamage(1.0f, Vec3{0.0f}, HitDirection);
    Step();
    const std::vector<std::string> raised = news.Take();
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "squadMembersOnLadderAllDefeated"), 0);
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "squadMembersAllDefeated"), 0);
}

// The shipped helicopters with the shipped soldier: the soldier is found below
// the body, takes rung 1, the model starts to follow the ladder, and a hit
// brings the soldier down and empties the ladder.
class ShippedHelicopterTest : public Testing::SceneTest,
                              public ::testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(Templates, ShippedHelicopterTest,
                         ::testing::Values("helicopter/Helicopter.json",
                                           "helicopter/HelicopterWithAuthoredLadder.json"));

TEST_P(ShippedHelicopterTest, PicksUpTheShippedSoldierAndLosesItToAHit) {
    Platform::TemplateLibrary library(SKYHOIST_ASSETS);
    Platform::SceneObject& object = scene.Instantiate(*library.Load(GetParam()));
    object.GetComponent<Skyhoist::PlayerInput>()->SetEnabled(false);
    auto& helicopter = *object.GetComponent<Skyhoist::Helicopter>();
    const auto& ladder = *object.GetComponent<Skyhoist::LadderChain>();
    Platform::Transform& model = *object.GetTransform().Find("Body/Model");
    // Heights are read before any frame runs, while the model has not yet begun to climb.
    const float origin = model.GetPosition().y;
    const float freeRungHeight = ladder.GetLadderPartTransform(1)->GetPosition().y;
    const Vec3 body = object.GetTransform().Find("Body")->GetPosition();
    Platform::SceneObject& soldier =
        scene.Instantiate(*library.Load("squad/Soldier.json"), {body.x, 0.0f, body.z},
                          Platform::Quat{1.0f, 0.0f, 0.0f, 0.0f});
    auto& squadMember = *soldier.GetComponent<SquadMember>();
    NewsLog news;
    RunFrames(120);

    EXPECT_THAT(news.Take(), ElementsAre("squadMemberAmountUpdate 1"));
    EXPECT_EQ(squadMember.HoldingLadder(), ladder.GetLadderPartTransform(1));
    // The soldier got rung 1, and a pick-up moves the free index on by two: 1 + 2 = 3.
    EXPECT_EQ(ladder.CurrentAvailableIndex(), 3);
    // The model climbed two spacings with the ladder, so the new free rung hangs where
    // the first one did.
    EXPECT_NEAR(model.GetPosition().y, origin + 2.0f * std::abs(ladder.LadderPartYOffset()), 1e-4f);
    EXPECT_NEAR(ladder.GetLadderPartTransform(3)->GetPosition().y, freeRungHeight, 0.1f);

    helicopter.TakeDamage(1.0f, body, HitDirection);
    // The news is read after this frame, so the immediate messages and the late emptying message
    // arrive in one list.
    RunFrame();
    EXPECT_TRUE(squadMember.IsDefeated());
    EXPECT_THAT(news.Take(), ElementsAre("squadMemberDefeated", "squadMemberAmountUpdate 0",
                                         "squadMembersOnLadderAllDefeated"));
    // The simulation runs on after the release, so a pose turning infinite or NaN later would be
    // caught too.
    RunFrames(60);
    EXPECT_EQ(engine.NonFinitePoseCount(), 0);
}

// A soldier shot while still waiting under the ladder is left where it fell: taken
// aboard, it would count for good, and the ladder would never empty.
TEST_P(ShippedHelicopterTest, NeverPicksUpASoldierShotWhileWaiting) {
    Platform::TemplateLibrary library(SKYHOIST_ASSETS);
    Platform::SceneObject& object = scene.Instantiate(*library.Load(GetParam()));
    object.GetComponent<Skyhoist::PlayerInput>()->SetEnabled(false);
    const auto& helicopter = *object.GetComponent<Skyhoist::Helicopter>();
    const Vec3 body = object.GetTransform().Find("Body")->GetPosition();
    Platform::SceneObject& soldier =
        scene.Instantiate(*library.Load("squad/Soldier.json"), {body.x, 0.0f, body.z},
                          Platform::Quat{1.0f, 0.0f, 0.0f, 0.0f});
    soldier.GetComponent<SquadMember>()->TakeDamage(1.0f, Vec3{0.0f}, HitDirection);
    RunFrames(120);
    EXPECT_EQ(helicopter.CurrentSquadMemberAmount(), 0);
    EXPECT_TRUE(helicopter.RescuedSquadMembers().empty());
}

}  // namespace
