/*
 * Checks how rigid bodies move: falling, resting, being placed by code, kinematic moves, kicks and
 * nesting. Tests build bodies with Floor and Ball, advance time, and mostly read the result from
 * the transform, which carries positions both ways between code and simulation. Time advances
 * either through whole engine frames or through Simulate, which calls the physics step directly so
 * that a test can count single steps.
 */
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

namespace {

using namespace Platform;
using Testing::VecNear;

constexpr float Step = 1.0f / 120.0f;

class PhysicsBodyTest : public Testing::SceneTest {
protected:
    // The top face lies at y = 0, so a ball from Ball, with radius 0.5, touches it when its centre
    // is at y = 0.5.
    SceneObject& Floor() {
        SceneObject& floor = scene.CreateObject("Floor");
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
        return floor;
    }

    RigidBody& Ball(Vec3 position, float mass = 1.0f) {
        SceneObject& ball = scene.CreateObject("Ball");
        ball.GetTransform().SetPosition(position);
        ball.AddComponent<SphereCollider>().SetRadius(0.5f);
        RigidBody& body = ball.AddComponent<RigidBody>();
        body.SetMass(mass);
        return body;
    }

    void Simulate(int steps) {
        for (int i = 0; i < steps; ++i) {
            scene.GetPhysics().OnPhysicsSimulate(Step);
        }
    }
};

TEST_F(PhysicsBodyTest, FallsUnderGravityThroughTheEngineFrame) {
    RigidBody& ball = Ball({0.0f, 100.0f, 0.0f});
    RunFrames(60);  // one second: 120 steps

    EXPECT_TRUE(VecNear(ball.Velocity(), {0.0f, -9.81f, 0.0f}, 1e-3f));
    // Semi-implicit Euler: 9.81 * h² * n(n + 1) / 2 after n steps.
    const float drop = 9.81f * Step * Step * 120.0f * 121.0f / 2.0f;
    // The sum gives a drop of 4.946 m, where the exact curve gives 4.905 m. The tolerance of 1 mm
    // tells them apart, so a change of step length or integration order fails here.
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 100.0f - drop, 1e-3f);
}

TEST_F(PhysicsBodyTest, StaticBoxStopsAFallingSphere) {
    Floor();
    RigidBody& ball = Ball({0.0f, 3.0f, 0.0f});
    // The 2.5 m fall takes about 0.7 s; the rest of the two seconds lets the ball settle.
    Simulate(240);

    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 0.5f, 0.03f);
    EXPECT_TRUE(VecNear(ball.Velocity(), Vec3{0.0f}, 0.05f));
}

TEST_F(PhysicsBodyTest, CodeThatMovesTheObjectMovesTheBody) {
    Floor();
    RigidBody& ball = Ball({0.0f, 0.5f, 0.0f});
    Simulate(10);
    ball.GetTransform().SetPosition({5.0f, 10.0f, 0.0f});
    // The step has to take in the new transform before it moves the body, or it would write the
    // old place back. One step from rest falls less than 1 mm, hence the narrow range for y below.
    Simulate(1);

    const Vec3 position = ball.GetTransform().GetPosition();
    EXPECT_NEAR(position.x, 5.0f, 1e-4f);
    EXPECT_GT(position.y, 9.9f);
    EXPECT_LT(position.y, 10.0f);  // falling from its new place
}

TEST_F(PhysicsBodyTest, KinematicMovePositionHappensInTheNextStep) {
    RigidBody& mover = Ball({0.0f, 0.0f, 0.0f});
    mover.SetKinematic(true);
    Simulate(1);
    EXPECT_TRUE(VecNear(mover.Velocity(), Vec3{0.0f}));

    // This sets a target for the next step; the transform stays where it is until then.
    mover.MovePosition({0.1f, 0.0f, 0.0f});
    EXPECT_TRUE(VecNear(mover.GetTransform().GetPosition(), Vec3{0.0f}));
    Simulate(1);

    EXPECT_TRUE(VecNear(mover.GetTransform().GetPosition(), {0.1f, 0.0f, 0.0f}));
    // The velocity comes from the distance covered: 0.1 m in 1/120 s is 12 m/s. A step without a
    // new target brings it back to zero.
    EXPECT_TRUE(VecNear(mover.Velocity(), {0.1f / Step, 0.0f, 0.0f}, 1e-2f));
    Simulate(1);
    EXPECT_TRUE(VecNear(mover.Velocity(), Vec3{0.0f}, 1e-3f));  // gravity has no hold on it
}

TEST_F(PhysicsBodyTest, KinematicBodyPushesADynamicOne) {
    Floor();
    RigidBody& pusher = Ball({-2.0f, 0.5f, 0.0f});
    pusher.SetKinematic(true);
    RigidBody& ball = Ball({0.0f, 0.5f, 0.0f});
    Simulate(30);
    for (int i = 1; i <= 60; ++i) {
        // The pusher moves 0.05 m a step and ends at x = 1. With two radii of 0.5 between the
        // centres, the ball must by then be near x = 2 or beyond.
        pusher.MovePosition({-2.0f + 0.05f * static_cast<float>(i), 0.5f, 0.0f});
        Simulate(1);
    }
    EXPECT_GT(ball.GetTransform().GetPosition().x, 1.5f);
}

// One case of the kick test: the ball's mass, and whether the kick is a velocity change or an
// impulse.
struct Kick {
    float mass;
    bool ignoresMass;
};

class PhysicsBodyKickTest : public PhysicsBodyTest, public ::testing::WithParamInterface<Kick> {};

TEST_P(PhysicsBodyKickTest, ImpulseDividesByMassVelocityChangeDoesNot) {
    const Kick kick = GetParam();
    RigidBody& ball = Ball({0.0f, 100.0f, 0.0f}, kick.mass);
    const Vec3 amount{0.0f, 0.0f, 6.0f};
    // For a mass of 4, the impulse gives 1.5 m/s and the velocity change 6 m/s. No step runs
    // before the check, so the kick must show at once and gravity plays no part.
    kick.ignoresMass ? ball.AddVelocityChange(amount) : ball.AddImpulse(amount);

    const Vec3 expected = kick.ignoresMass ? amount : amount / kick.mass;
    EXPECT_TRUE(VecNear(ball.Velocity(), expected));
}

// A mass of 1 gives the same speed either way; the cases with a mass of 4 tell the two calls
// apart.
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsBodyKickTest,
                         ::testing::Values(Kick{1.0f, false}, Kick{4.0f, false}, Kick{1.0f, true},
                                           Kick{4.0f, true}));

// A ball at rest falls asleep; a kick must wake it or it would not move.
TEST_F(PhysicsBodyTest, KicksWakeASleepingBody) {
    Floor();
    RigidBody& impulsed = Ball({-3.0f, 0.5f, 0.0f}, 2.0f);
    RigidBody& changed = Ball({3.0f, 0.5f, 0.0f}, 2.0f);
    Simulate(600);

    // An impulse of 10 on a mass of 2 is 5 m/s, the same as the other kick. After 0.1 s both balls
    // should be near y = 0.95, well over the bound.
    impulsed.AddImpulse({0.0f, 10.0f, 0.0f});
    changed.AddVelocityChange({0.0f, 5.0f, 0.0f});
    Simulate(12);
    EXPECT_GT(impulsed.GetTransform().GetPosition().y, 0.8f);
    EXPECT_GT(changed.GetTransform().GetPosition().y, 0.8f);
}

}  // namespace

// A body nested under another body falls on its own, even when it joined the
// world before its parent did.
TEST_F(PhysicsBodyTest, NestedBodiesEachKeepTheirOwnMotion) {
    SceneObject& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetPosition({0.0f, 50.0f, 0.0f});
    SceneObject& child = scene.CreateObject("Child");
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    child.GetTransform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    child.AddComponent<SphereCollider>();
    child.AddComponent<RigidBody>();
    parent.AddComponent<SphereCollider>();
    parent.AddComponent<RigidBody>();
    Simulate(60);

    const float parentDrop = 50.0f - parent.GetTransform().GetPosition().y;
    EXPECT_GT(parentDrop, 1.0f);
    // Both bodies start at y = 50 and fall about 1.25 m. If the parent's motion were added to the
    // child's own, the child would drop twice as far.
    EXPECT_NEAR(50.0f - child.GetTransform().GetPosition().y, parentDrop, 1e-3f);
}
