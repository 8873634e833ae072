#include "platform/diagnostics/DebugLog.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsCeilings.h"
#include "platform/physics/RigidBody.h"
#include "tests/platform/physics/PhysicsSceneTest.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using namespace Platform;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr float Step = 1.0f / 120.0f;

// Copies made at run time are not counted by the loader, so the world itself keeps to the
// ceilings: a body or joint past one stays out of the simulation.
class PhysicsCeilingTest : public Testing::PhysicsSceneTest {
protected:
    // Static bodies a metre apart, so the broadphase has no pairs to sort.
    std::vector<RigidBody*> FillWithBodies(int count) {
        std::vector<RigidBody*> bodies;
        for (int i = 0; i < count; ++i) {
            RigidBody& body = Place<RigidBody>({static_cast<float>(i), -100.0f, 0.0f});
            body.SetMass(0.0f);
            bodies.push_back(&body);
        }
        return bodies;
    }

    RigidBody& Ball(const char* name) {
        SceneObject& ball = scene.CreateObject(name);
        ball.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
        ball.AddComponent<SphereCollider>();
        return ball.AddComponent<RigidBody>();
    }

    DebugLog::Capture log;
};

TEST_F(PhysicsCeilingTest, ABodyPastTheCeilingStaysOutAndTheFirstIsLogged) {
    std::vector<RigidBody*> bodies = FillWithBodies(BodyCeiling.limit);
    RigidBody& kept = Ball("Past The Ceiling");
    Ball("Also Past");
    world.OnPhysicsSimulate(Step);

    EXPECT_EQ(kept.GetTransform().GetPosition().y, 10.0f) << "gravity reached it";
    // Its collider stands alone, where queries still find it.
    EXPECT_EQ(kept.GetSceneObject().GetComponent<SphereCollider>()->AttachedBody(), nullptr);
    EXPECT_EQ(world.OverlapSphere({0.0f, 10.0f, 0.0f}, 0.1f, LayerBits::All(), found), 2);
    EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("PhysicsWorld: a scene holds at most 2000 "
                                                   "physics bodies; 'Past The Ceiling' and any "
                                                   "more stay out of the simulation")));

    scene.DestroyImmediate(kept.GetSceneObject());  // never in the world, leaves cleanly
    scene.DestroyImmediate(bodies.back()->GetSceneObject());
    RigidBody& room = Ball("After Room Was Made");
    world.OnPhysicsSimulate(Step);
    EXPECT_LT(room.GetTransform().GetPosition().y, 10.0f);
    EXPECT_EQ(log.Lines().size(), 1u) << "logged once";
}

TEST_F(PhysicsCeilingTest, AJointPastTheCeilingNeverTakesHold) {
    RigidBody& anchor = Place<RigidBody>({0.0f, 0.0f, 0.0f});
    anchor.SetMass(0.0f);
    // Joints on objects without a body wait in the world without holding.
    for (int i = 0; i < JointCeiling.limit; ++i) {
        scene.CreateObject("Waiting").AddComponent<FixedJoint>();
    }
    RigidBody& ball = Ball("Past The Ceiling");
    FixedJoint& joint = ball.GetSceneObject().AddComponent<FixedJoint>();
    joint.SetConnectedBody(&anchor);
    for (int i = 0; i < 60; ++i) {
        world.OnPhysicsSimulate(Step);
    }

    EXPECT_FALSE(joint.IsHolding());
    EXPECT_LT(ball.GetTransform().GetPosition().y, 9.0f) << "falls, held by nothing";
    EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("at most 2000 physics joints; 'Past The "
                                                   "Ceiling' and any more stay out")));
}

}  // namespace
