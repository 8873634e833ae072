/*
 * Checks that physics queries and steps do not allocate once a scene is warm, counting separately
 * for our code and for Bullet. Each test builds its scene, runs it until the containers have
 * grown, then creates the counters and repeats or extends the work. That order matters: counters
 * made earlier would also count the setup. The last check in two of the tests proves that the
 * measured work really happened, since idle code would give zero as well.
 */
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "tests/platform/physics/PhysicsSceneTest.h"
#include "tests/support/PhysicsAllocationCounter.h"

#include <array>
#include <cmath>

namespace {

using namespace Platform;

using BothCounters = Testing::PhysicsAllocationCounter;

class PhysicsAllocationTest : public Testing::PhysicsSceneTest {};

// Static boxes, triggers and resting bodies of one and of two parts.
TEST_F(PhysicsAllocationTest, QueriesAllocateNothing) {
    // Twenty places in a grid of five by four, 2 m apart: i = 7 stands at x = 4, z = 2. Even ones
    // get a child capsule, so bodies of one part and of two are both queried.
    for (int i = 0; i < 20; ++i) {
        const float x = static_cast<float>(i % 5) * 2.0f;
        const float z = static_cast<float>(i / 5) * 2.0f;
        Place<BoxCollider>({x, 0.0f, z}).SetTrigger(i % 3 == 0);
        RigidBody& body = Place<RigidBody>({x, 3.0f, z});
        body.GetSceneObject().AddComponent<SphereCollider>();
        if (i % 2 == 0) {
            SceneObject& part = scene.CreateObject("Part", &body.GetTransform());
            part.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
            part.AddComponent<CapsuleCollider>().SetSize(0.3f, 1.0f);
        }
    }
    RunFrames(30);
    // The sphere and the ray move with i and repeat after ten calls. Results go into the fixture's
    // own buffers, so a query is handed its storage.
    const auto query = [this](int i) {
        const float f = static_cast<float>(i % 10);
        world.OverlapSphere({f, 2.0f, f}, 2.5f, LayerBits::All(), found);
        world.Raycast({f, 10.0f, 3.0f}, {0.0f, -1.0f, 0.1f}, 20.0f, LayerBits::All(), hits);
    };
    query(0);  // Bullet's pools of contact algorithms fill on first use

    const BothCounters counters;
    for (int i = 0; i < 1000; ++i) {
        query(i);
    }
    EXPECT_EQ(counters.Ours(), 0u);
    EXPECT_EQ(counters.Bullets(), 0u);
    // Zero allocations would mean little if the queries met nothing, so one of them must find at
    // least two colliders.
    EXPECT_GT(world.OverlapSphere({0.0f, 2.0f, 0.0f}, 2.5f, LayerBits::All(), found), 1);
}

// Bodies in contact, a swinging hinge chain and a moving kinematic anchor.
TEST_F(PhysicsAllocationTest, SteadyFramesAllocateNothing) {
    Place<BoxCollider>({0.0f, -0.5f, 0.0f}).SetSize({40.0f, 1.0f, 40.0f});
    for (int i = 0; i < 10; ++i) {
        Place<RigidBody>({static_cast<float>(i), 0.5f, 5.0f})
            .GetSceneObject()
            .AddComponent<SphereCollider>();
    }
    RigidBody& anchor = Place<RigidBody>({0.0f, 8.0f, 0.0f});
    anchor.SetKinematic(true);
    RigidBody* above = &anchor;
    for (int i = 1; i <= 5; ++i) {
        // Link i is centred at 8.5 - i and is 1 m tall. The first has its top at 8.0, the anchor's
        // centre, and the second at 7.0, the first one's bottom, so the hinges start closed.
        RigidBody& link = Place<RigidBody>({0.0f, 8.5f - static_cast<float>(i), 0.0f});
        link.GetSceneObject().AddComponent<BoxCollider>().SetSize({0.2f, 1.0f, 0.2f});
        HingeJoint& hinge = link.GetSceneObject().AddComponent<HingeJoint>();
        hinge.SetAnchorAndAxis({0.0f, 0.5f, 0.0f}, Right);
        hinge.SetConnectedBody(above);
        above = &link;
    }
    const auto frame = [&](int i) {
        // The anchor swings a metre to either side, once in about 126 frames. The warm-up covers
        // nearly five swings and the measured part nearly two.
        anchor.MovePosition({std::sin(0.05f * static_cast<float>(i)), 8.0f, 0.0f});
        RunFrame();
    };
    // Several swings first: Bullet's pair and manifold arrays grow while new
    // pairs still turn up, then stay.
    for (int i = 0; i < 600; ++i) {
        frame(i);
    }

    const BothCounters counters;
    // Counting goes on from 600 so that the anchor moves smoothly. Starting again at 0 would throw
    // it almost a metre sideways in one frame.
    for (int i = 600; i < 840; ++i) {
        frame(i);
    }
    EXPECT_EQ(counters.Ours(), 0u);
    EXPECT_EQ(counters.Bullets(), 0u);
}

// Hinges that reach their limits give the solver more rows than any step before them;
// the solver's arrays have the room already.
TEST_F(PhysicsAllocationTest, FramesInWhichLimitsFirstEngageAllocateNothing) {
    RigidBody& anchor = Place<RigidBody>({0.0f, 12.0f, 0.0f});
    anchor.SetKinematic(true);
    RigidBody* above = &anchor;
    for (int i = 1; i <= 10; ++i) {
        RigidBody& link = Place<RigidBody>({0.0f, 12.5f - static_cast<float>(i), 0.0f});
        link.GetSceneObject().AddComponent<BoxCollider>().SetSize({0.2f, 1.0f, 0.2f});
        HingeJoint& hinge = link.GetSceneObject().AddComponent<HingeJoint>();
        hinge.SetAnchorAndAxis({0.0f, 0.5f, 0.0f}, Right);
        hinge.SetLimits(true, {-5.0f, 5.0f});
        hinge.SetConnectedBody(above);
        above = &link;
    }
    RunFrames(60);  // hanging still, every limit slack

    const BothCounters counters;
    for (int i = 0; i < 120; ++i) {
        // The anchor sets off at 0.1 m a frame and the links lag behind it, which bends the hinges
        // towards their 5 degree limits while the counters are running.
        anchor.MovePosition({0.0f, 12.0f, 0.1f * static_cast<float>(i)});
        RunFrame();
    }
    EXPECT_EQ(counters.Ours(), 0u);
    EXPECT_EQ(counters.Bullets(), 0u);
    // The anchor stops at z = 11.9. A chain hanging straight below it would be 0.1 m from 12 and
    // fail this check.
    EXPECT_GT(std::abs(above->GetTransform().GetPosition().z - 12.0f), 0.5f) << "the chain swung";
}

}  // namespace
