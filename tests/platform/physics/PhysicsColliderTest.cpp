/*
 * Checks which colliders overlap and ray queries report, and which of them stop a body, as
 * colliders are switched off, moved to another layer or made triggers. Box makes a collider
 * without a body and Ball one with a body, since the two have to behave alike in queries. Overlap
 * and RayDownFrom wrap the world's queries and return the colliders found, so that a test can
 * compare whole result lists. Where motion matters, Simulate steps the world directly.
 */
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <array>
#include <vector>

namespace {

using namespace Platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

constexpr float Step = 1.0f / 120.0f;

class PhysicsColliderTest : public Testing::SceneTest {
protected:
    // The box has no RigidBody, so it stands in the world on its own. Its layer and position are
    // set before the collider is added.
    BoxCollider& Box(Vec3 position, int layer = 0) {
        SceneObject& object = scene.CreateObject("Box");
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<BoxCollider>();
    }

    RigidBody& Ball(Vec3 position) {
        SceneObject& ball = scene.CreateObject("Ball");
        ball.GetTransform().SetPosition(position);
        ball.AddComponent<SphereCollider>();
        return ball.AddComponent<RigidBody>();
    }

    void Simulate(int steps) {
        for (int i = 0; i < steps; ++i) {
            world.OnPhysicsSimulate(Step);
        }
    }

    // The world fills a fixed buffer and returns how many entries it used; the rest stay null and
    // are cut off here. There is room for ten, more than any scene in these tests holds.
    std::vector<Collider*> Overlap(Vec3 center, float radius, LayerBits mask = LayerBits::All()) {
        std::array<Collider*, 10> found{};
        const int count = world.OverlapSphere(center, radius, mask, found);
        return {found.begin(), found.begin() + count};
    }

    // The colliders keep the order in which the world reported them. Tests that compare with
    // ElementsAre therefore also check that the nearest hit comes first.
    std::vector<Collider*> RayDownFrom(Vec3 origin, LayerBits mask = LayerBits::All()) {
        std::array<RaycastHit, 10> hits{};
        const int count = world.Raycast(origin, {0.0f, -1.0f, 0.0f}, 100.0f, mask, hits);
        std::vector<Collider*> colliders;
        for (int i = 0; i < count; ++i) {
            colliders.push_back(hits[static_cast<std::size_t>(i)].collider);
        }
        return colliders;
    }

    // The base class has built the scene by the time this reference is bound.
    PhysicsWorld& world = scene.GetPhysics();
};

TEST_F(PhysicsColliderTest, SwitchedOffColliderIsNotFoundAndLetsBodiesThrough) {
    BoxCollider& floor = Box({0.0f, -0.5f, 0.0f});
    floor.SetSize({20.0f, 1.0f, 20.0f});
    floor.SetEnabled(false);
    RigidBody& ball = Ball({0.0f, 2.0f, 0.0f});

    EXPECT_THAT(Overlap({0.0f, -0.5f, 0.0f}, 1.0f), IsEmpty());
    // The ray goes down at x = 3 because the ball hangs over x = 0 and would be hit there.
    EXPECT_THAT(RayDownFrom({3.0f, 5.0f, 0.0f}), IsEmpty());
    Simulate(120);
    // In one second the ball falls about 4.9 m from y = 2, so with nothing in the way it passes -2
    // with room to spare.
    EXPECT_LT(ball.GetTransform().GetPosition().y, -2.0f);

    floor.SetEnabled(true);
    // Switched on again, the same collider must be found without being made anew. The probe is 5 m
    // to the side, out of reach of the ball.
    EXPECT_THAT(Overlap({0.0f, -0.5f, 5.0f}, 1.0f), ElementsAre(&floor));
}

// The same for a collider that is part of a body, and for a whole hidden body.
TEST_F(PhysicsColliderTest, SwitchedOffBodyCollidersAreNotFound) {
    RigidBody& ball = Ball({0.0f, 10.0f, 0.0f});
    Collider& own = *ball.GetSceneObject().GetComponent<Collider>();
    SceneObject& part = scene.CreateObject("Part", &ball.GetTransform());
    part.GetTransform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    BoxCollider& partBox = part.AddComponent<BoxCollider>();
    // A collider on a child object belongs to the body above it. The rest of the test depends on
    // that, so it stops here if it does not hold.
    ASSERT_EQ(partBox.AttachedBody(), &ball);
    EXPECT_THAT(Overlap({1.0f, 10.0f, 0.0f}, 1.5f), UnorderedElementsAre(&own, &partBox));

    // The body lives on with its other part: the sphere still finds the child's box, while the ray
    // through the body's own centre meets nothing.
    own.SetEnabled(false);
    EXPECT_THAT(Overlap({1.0f, 10.0f, 0.0f}, 1.5f), ElementsAre(&partBox));
    EXPECT_THAT(RayDownFrom({0.0f, 20.0f, 0.0f}), IsEmpty());

    // Switching off the parent object also takes out the child's box, which was itself never
    // disabled.
    ball.GetSceneObject().SetActive(false);
    EXPECT_THAT(Overlap({1.0f, 10.0f, 0.0f}, 1.5f), IsEmpty());
}

TEST_F(PhysicsColliderTest, QueriesHonourTheLayerMask) {
    BoxCollider& onThree = Box({0.0f, 0.0f, 0.0f}, 3);
    BoxCollider& onFive = Box({0.0f, -3.0f, 0.0f}, 5);
    BoxCollider& onThirtyOne = Box({0.0f, -6.0f, 0.0f}, 31);

    // The sphere reaches from y = 1 to y = -7 and touches all three boxes, so the mask alone
    // decides what is found. An empty mask finds nothing.
    EXPECT_THAT(Overlap({0.0f, -3.0f, 0.0f}, 4.0f, LayerBits::Of(3)), ElementsAre(&onThree));
    EXPECT_THAT(Overlap({0.0f, -3.0f, 0.0f}, 4.0f, LayerBits::Of(5) | LayerBits::Of(31)),
                UnorderedElementsAre(&onFive, &onThirtyOne));
    EXPECT_THAT(Overlap({0.0f, -3.0f, 0.0f}, 4.0f, LayerBits{}), IsEmpty());
    // The boxes on layers 3 and 5 lie above this one on the ray. A collider outside the mask must
    // not block what is behind it.
    EXPECT_THAT(RayDownFrom({0.0f, 5.0f, 0.0f}, LayerBits::Of(31)), ElementsAre(&onThirtyOne));
    EXPECT_THAT(RayDownFrom({0.0f, 5.0f, 0.0f}), ElementsAre(&onThree, &onFive, &onThirtyOne));
}

// Stand-alone colliders, and colliders of bodies on a layer of their own.
TEST_F(PhysicsColliderTest, LayerChangedAtRunTimeFiltersByTheNewLayer) {
    BoxCollider& box = Box({0.0f, 0.0f, 0.0f}, 3);
    RigidBody& ball = Ball({0.0f, -3.0f, 0.0f});
    // Kinematic, so that the step below does not let the ball fall away from where the queries
    // look.
    ball.SetKinematic(true);
    Collider& ballCollider = *ball.GetSceneObject().GetComponent<Collider>();
    box.GetSceneObject().SetLayer(7);
    ball.GetSceneObject().SetLayer(7);
    // A step runs between the change and the queries, so the test does not demand that a query
    // sees a new layer at once.
    Simulate(1);

    EXPECT_THAT(Overlap({0.0f, -1.5f, 0.0f}, 3.0f, LayerBits::Of(3)), IsEmpty());
    EXPECT_THAT(Overlap({0.0f, -1.5f, 0.0f}, 3.0f, LayerBits::Of(7)),
                UnorderedElementsAre(&box, &ballCollider));
    // Each old layer is asked too: 3 for the box above, and here 0 for the ball, whose layer was
    // not set when it was made.
    EXPECT_THAT(RayDownFrom({0.0f, 5.0f, 0.0f}, LayerBits::Of(0)), IsEmpty());
    EXPECT_THAT(RayDownFrom({0.0f, 5.0f, 0.0f}, LayerBits::Of(7)),
                ElementsAre(&box, &ballCollider));
}

TEST_F(PhysicsColliderTest, TriggersAreFoundByQueriesButStopNothing) {
    BoxCollider& trigger = Box({0.0f, -0.5f, 0.0f});
    trigger.SetSize({20.0f, 1.0f, 20.0f});
    trigger.SetTrigger(true);
    RigidBody& ball = Ball({0.0f, 2.0f, 0.0f});

    // Both probes are at x = 5, away from the ball over x = 0, so the trigger is the sole possible
    // result.
    EXPECT_THAT(Overlap({5.0f, 0.0f, 0.0f}, 1.0f), ElementsAre(&trigger));
    EXPECT_THAT(RayDownFrom({5.0f, 5.0f, 0.0f}), ElementsAre(&trigger));
    Simulate(120);
    EXPECT_LT(ball.GetTransform().GetPosition().y, -2.0f);
}

// A trigger under a body is its own object and follows the body.
TEST_F(PhysicsColliderTest, TriggerOnAFallingBodyFollowsIt) {
    RigidBody& ball = Ball({0.0f, 10.0f, 0.0f});
    // This is a second sphere on the same object: the first stays solid and this one becomes the
    // trigger.
    SphereCollider& sensor = ball.GetSceneObject().AddComponent<SphereCollider>();
    sensor.SetRadius(2.0f);
    sensor.SetTrigger(true);
    Simulate(120);

    // After a second the ball is near y = 5. The probe, 1.5 m under it, is inside the sensor's 2 m
    // radius but clear of the solid sphere. A sensor left behind at y = 10 would reach down no
    // further than y = 8 and be missed.
    const Vec3 below = ball.GetTransform().GetPosition() - Vec3{0.0f, 1.5f, 0.0f};
    EXPECT_THAT(Overlap(below, 0.1f), ElementsAre(&sensor));
}

}  // namespace
