/*
 * Casts rays and overlap spheres into a scene of placed colliders and checks which come back, in
 * what order and at what distance. The tests place shapes through the fixture, run a query on its
 * physics world and check the returned count before reading the hits, because buffer entries past
 * the count are not results. The last test queries from inside a component's physics step instead,
 * so it has to run frames and then read what the component recorded.
 */
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "tests/platform/physics/PhysicsSceneTest.h"
#include "tests/support/MathsMatchers.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

using namespace Platform;
using Testing::VecNear;

class PhysicsQueryTest : public Testing::PhysicsSceneTest {};

TEST_F(PhysicsQueryTest, RayReportsPointAndDistanceNearestFirst) {
    // The farther shape is placed first, so creation order alone would give the wrong result.
    SphereCollider& far = Place<SphereCollider>({0.0f, 0.0f, 20.0f});
    far.SetRadius(1.0f);
    BoxCollider& near = Place<BoxCollider>({0.0f, 0.0f, 10.0f});
    near.SetSize(Vec3{2.0f});

    // The direction has length 3, yet distances come back in world units: the box's face is at 10
    // - 1 = 9 and the sphere's at 20 - 1 = 19.
    const int count =
        world.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f}, 50.0f, LayerBits::All(), hits);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(hits[0].collider, &near);
    EXPECT_NEAR(hits[0].distance, 9.0f, 1e-3f);
    EXPECT_TRUE(VecNear(hits[0].point, {0.0f, 0.0f, 9.0f}, 1e-3f));
    EXPECT_EQ(hits[1].collider, &far);
    EXPECT_NEAR(hits[1].distance, 19.0f, 1e-3f);
}

TEST_F(PhysicsQueryTest, RayStopsAtMaxDistanceAndAcceptsInfinity) {
    Place<BoxCollider>({0.0f, 0.0f, 10.0f});

    // The box has its default size, with its near face at 9.5, so a reach of 9 ends half a unit
    // short.
    EXPECT_EQ(world.Raycast({}, Forward, 9.0f, LayerBits::All(), hits), 0);
    EXPECT_EQ(
        world.Raycast({}, Forward, std::numeric_limits<float>::infinity(), LayerBits::All(), hits),
        1);
    // A direction of no length cannot be normalized; it must give no hits.
    EXPECT_EQ(world.Raycast({}, Vec3{0.0f}, 50.0f, LayerBits::All(), hits), 0);
}

// Four boxes in a row, a buffer of two: the two nearest, each once.
TEST_F(PhysicsQueryTest, FullBufferKeepsTheNearestHits) {
    std::array<BoxCollider*, 4> boxes{};
    // Placed from the farthest (z = 14) to the nearest (z = 5), so a buffer that kept the first
    // hits found would hold the wrong pair.
    for (int i = 3; i >= 0; --i) {
        boxes[static_cast<std::size_t>(i)] =
            &Place<BoxCollider>({0.0f, 0.0f, 5.0f + 3.0f * static_cast<float>(i)});
    }
    std::array<RaycastHit, 2> two{};
    ASSERT_EQ(world.Raycast({}, Forward, 50.0f, LayerBits::All(), two), 2);
    EXPECT_EQ(two[0].collider, boxes[0]);
    EXPECT_EQ(two[1].collider, boxes[1]);

    // The sphere spans z from -10 to 30 and covers all four boxes; the count stops at the buffer's
    // three entries.
    std::array<Collider*, 3> three{};
    EXPECT_EQ(world.OverlapSphere({0.0f, 0.0f, 10.0f}, 20.0f, LayerBits::All(), three), 3);
}

// A body made of two parts: each part is its own hit, none reported twice.
TEST_F(PhysicsQueryTest, BodyPartsAreReportedPerCollider) {
    RigidBody& body = Place<RigidBody>({0.0f, 0.0f, 10.0f});
    body.SetKinematic(true);
    BoxCollider& front = body.GetSceneObject().AddComponent<BoxCollider>();
    SceneObject& back = scene.CreateObject("Back", &body.GetTransform());
    // Local to the body at z = 10, so this box is centred at 12 and its near face is at 11.5.
    back.GetTransform().SetLocalPosition({0.0f, 0.0f, 2.0f});
    BoxCollider& backBox = back.AddComponent<BoxCollider>();

    ASSERT_EQ(world.Raycast({}, Forward, 50.0f, LayerBits::All(), hits), 2);
    EXPECT_EQ(hits[0].collider, &front);
    EXPECT_NEAR(hits[0].distance, 9.5f, 1e-3f);
    EXPECT_EQ(hits[1].collider, &backBox);
    EXPECT_NEAR(hits[1].distance, 11.5f, 1e-3f);
    EXPECT_EQ(world.OverlapSphere({0.0f, 0.0f, 11.0f}, 3.0f, LayerBits::All(), found), 2);
}

TEST_F(PhysicsQueryTest, NearMissesAreNotOverlaps) {
    Place<SphereCollider>({0.0f, 0.0f, 0.0f}).SetRadius(1.0f);
    // The radii add up to 2: centres 2.05 apart leave a gap of 0.05, while 1.95 overlaps by as
    // much.
    EXPECT_EQ(world.OverlapSphere({0.0f, 2.05f, 0.0f}, 1.0f, LayerBits::All(), found), 0);
    EXPECT_EQ(world.OverlapSphere({0.0f, 1.95f, 0.0f}, 1.0f, LayerBits::All(), found), 1);
}

}  // namespace

namespace {

// Casts along +Z from the origin in every physics step, as a bullet does.
class StepRay : public Component {
public:
    // Starts at -1 so that a count of 0 proves a step ran and its ray hit nothing.
    int hitCount = -1;

protected:
    void OnPhysicsStep() override {
        std::array<RaycastHit, 10> out{};
        hitCount = PhysicsWorld::Of(GetScene())
                       .Raycast(Vec3{0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f, LayerBits::All(), out);
    }
};

// Code moves a target in its update; the next step's queries must see it there,
// not where the last simulation left it.
TEST_F(PhysicsQueryTest, StepQueriesSeeWhatCodeMovedSinceTheLastStep) {
    BoxCollider& target = Place<BoxCollider>({5.0f, 0.0f, 10.0f});
    StepRay& ray = scene.CreateObject("Shooter").AddComponent<StepRay>();
    RunFrames(2);
    ASSERT_EQ(ray.hitCount, 0);

    target.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    // Only a physics step writes the count, so this short frame has to take one for the new value
    // to appear.
    engine.RunFrame(1.0f / 120.0f);
    EXPECT_EQ(ray.hitCount, 1);

    target.GetSceneObject().SetActive(false);
    engine.RunFrame(1.0f / 120.0f);
    EXPECT_EQ(ray.hitCount, 0);
}

}  // namespace
