/*
 * Drives the two objects that a camera follows by raising the game's events by hand. The
 * helicopter agent copies each position in helicopterMove, while the enemy agent goes through
 * phases: still at home, trailing the helicopter after moveToNextWaypoint, gliding to the enemy
 * group's depth after nextWaypointEnter, and back home on gameStart. FrameWithHelicopterAt runs
 * the updates first and raises the position afterwards, and the tests rely on that order.
 */
#include "helicopter/CameraEnemyUnitAgent.h"
#include "helicopter/CameraHelicopterAgent.h"

#include "core/EventCollection.h"
#include "flow/Waypoint.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/ComponentRecipes.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <memory>

namespace {

using namespace Platform;
using Skyhoist::CameraEnemyUnitAgent;
using Skyhoist::CameraHelicopterAgent;
using Skyhoist::EventCollection;
using Testing::VecNear;

constexpr Vec3 Home{0.0f, 5.0f, -10.0f};

// An enemy agent at home (0, 5, -10) with a move speed of 5, a helicopter agent, and
// a waypoint whose enemy group stands at z = 52.
class CameraAgentTest : public Testing::SceneTest {
protected:
    CameraAgentTest() {
        // The node has no parent, so its local position is also the world position that the agent
        // takes as home.
        TemplateNode root{.name = "Enemy Agent", .localPosition = Home};
        root.components.push_back(
            Testing::Recipe("CameraEnemyUnitAgent", {{"_moveSpeed", {5.0f}}}));
        enemyAgent =
            &scene.Instantiate(ObjectTemplate{"Enemy Agent", std::move(root)}).GetTransform();
        agent = enemyAgent->GetSceneObject().GetComponent<CameraEnemyUnitAgent>();
        heliAgent = &scene.CreateObject("Helicopter Agent").GetTransform();
        heliAgent->GetSceneObject().AddComponent<CameraHelicopterAgent>();
        SceneObject& stop = scene.CreateObject("Waypoint 1");
        stop.GetTransform().SetPosition({0, 0, 52});
        waypoint = &stop.AddComponent<Skyhoist::Waypoint>();
    }

    // One frame of `seconds`, then the helicopter's news of the frame, as it raises it
    // after the updates.
    void FrameWithHelicopterAt(Vec3 position, float seconds = FrameSeconds) {
        engine.RunFrame(seconds);
        EventCollection::helicopterMove.Invoke(position);
    }

    Vec3 EnemyAgent() const { return enemyAgent->GetPosition(); }

    Transform* enemyAgent;
    CameraEnemyUnitAgent* agent;
    Transform* heliAgent;
    Skyhoist::Waypoint* waypoint;
};

TEST_F(CameraAgentTest, TheHelicopterAgentStandsWhereTheHelicopterModelIsAfterEveryFrame) {
    // Large jumps and a return to the start are compared exactly: the position is copied, with no
    // smoothing or limit on the way.
    const Vec3 path[] = {{0, 9, -4}, {2.5f, 8.75f, 3.1f}, {-1000, 0, 1e5f}, {0, 9, -4}};
    for (const Vec3& position : path) {
        FrameWithHelicopterAt(position);
        EXPECT_EQ(heliAgent->GetPosition(), position);
    }
    // Once disabled it no longer takes the news and keeps the last position it was given.
    heliAgent->GetSceneObject().GetComponent<CameraHelicopterAgent>()->SetEnabled(false);
    FrameWithHelicopterAt({7, 7, 7});
    EXPECT_EQ(heliAgent->GetPosition(), (Vec3{0, 9, -4}));
}

TEST_F(CameraAgentTest, TheEnemyAgentStaysStillWhileNoWaypointChangeIsUnderWay) {
    for (const Vec3& position : {Vec3{2, 8, 30}, Vec3{-40, 1, 900}, Vec3{0}}) {
        FrameWithHelicopterAt(position, 0.25f);
        EXPECT_EQ(EnemyAgent(), Home);
    }
    EXPECT_FALSE(agent->IsMoveToNextWaypoint());
}

// Home (0, 5, -10) as an offset from the helicopter at (2, 8, 30) gives (2, 13, 20).
TEST_F(CameraAgentTest, WhileTrailingItMovesTowardsTheHelicopterPlusHomeAtItsSpeed) {
    EventCollection::moveToNextWaypoint.Invoke(*waypoint);
    EXPECT_TRUE(agent->IsMoveToNextWaypoint());
    const Vec3 goal{2, 13, 20};
    FrameWithHelicopterAt({2, 8, 30}, 0.1f);
    // A speed of 5 for 0.1 seconds makes a step of 0.5 along the straight line to the goal.
    EXPECT_TRUE(VecNear(EnemyAgent(), Home + glm::normalize(goal - Home) * 0.5f, 1e-5f));

    // The way is about 31.1 units long, some 63 steps of 0.5, so 200 frames leave plenty of time
    // in which an overshoot would show.
    for (int frame = 0; frame < 200; ++frame) {
        FrameWithHelicopterAt({2, 8, 30}, 0.1f);
        ASSERT_LE(glm::length(EnemyAgent() - goal), glm::length(goal - Home)) << frame;
    }
    EXPECT_EQ(EnemyAgent(), goal);  // arrives and stays, no overshoot
}

TEST_F(CameraAgentTest, AfterNextWaypointEnterItGlidesToTheGroupsDepthInMoveSpeedSeconds) {
    EventCollection::moveToNextWaypoint.Invoke(*waypoint);
    FrameWithHelicopterAt({1, 9, 20}, 0.2f);
    // Only the depth changes during the glide; x and y must stay as they were at this moment.
    const Vec3 left = EnemyAgent();
    EventCollection::nextWaypointEnter.Invoke();
    EXPECT_FALSE(agent->IsMoveToNextWaypoint());

    // The move speed of 5 serves as a duration here: five seconds at 60 frames each.
    const int frames = 5 * 60;
    for (int frame = 1; frame <= frames; ++frame) {
        FrameWithHelicopterAt({1, 9, 20 + 0.1f * static_cast<float>(frame)});  // ignored now
        EXPECT_FLOAT_EQ(EnemyAgent().x, left.x);
        EXPECT_FLOAT_EQ(EnemyAgent().y, left.y);
        if (frame == frames - 6) {
            EXPECT_LT(EnemyAgent().z, 52.0f - 1e-4f);  // not there before its time
        }
    }
    EXPECT_FLOAT_EQ(EnemyAgent().z, 52.0f);
}

TEST_F(CameraAgentTest, GameStartSendsItHomeEvenInTheMiddleOfAGlide) {
    EventCollection::moveToNextWaypoint.Invoke(*waypoint);
    FrameWithHelicopterAt({0, 9, 30}, 0.3f);
    EventCollection::nextWaypointEnter.Invoke();
    // One second into a glide of five, so it is still under way when the game starts again.
    RunFrames(60);
    ASSERT_NE(EnemyAgent(), Home);

    EventCollection::gameStart.Invoke();
    EXPECT_EQ(EnemyAgent(), Home);
    // The glide had about 240 frames left. If gameStart had moved the agent without ending the
    // glide, it would have drifted off by now.
    RunFrames(400);
    EXPECT_EQ(EnemyAgent(), Home);
}

}  // namespace
