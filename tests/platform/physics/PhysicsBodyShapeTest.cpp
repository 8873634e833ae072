// A body collides with its colliders where they are: a lone collider at the body's origin
// stands for the body's shape itself, any other arrangement goes through a compound, and
// the body changes between the two as colliders come and go. The bodies here are
// kinematic shelves, held still, and balls dropped on them show where their shapes are.
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

namespace {

using namespace Platform;

constexpr float Step = 1.0f / 120.0f;
constexpr float BallRadius = 0.25f;
constexpr float ShelfThickness = 0.2f;

class PhysicsBodyShapeTest : public Testing::SceneTest {
protected:
    SceneObject& Shelf(Vec3 position) {
        SceneObject& object = scene.CreateObject("Shelf");
        object.GetTransform().SetPosition(position);
        return object;
    }

    // Added once the shelf's boards are on, so the body is made with them.
    static RigidBody& HoldStill(SceneObject& shelf) {
        RigidBody& body = shelf.AddComponent<RigidBody>();
        body.SetKinematic(true);
        return body;
    }

    BoxCollider& Board(SceneObject& on, Vec3 center) {
        BoxCollider& board = on.AddComponent<BoxCollider>();
        board.SetSize({1.0f, ShelfThickness, 1.0f});
        board.SetCenter(center);
        return board;
    }

    SceneObject& Part(SceneObject& shelf, Vec3 localPosition) {
        SceneObject& part = scene.CreateObject("Part", &shelf.GetTransform());
        part.GetTransform().SetLocalPosition(localPosition);
        return part;
    }

    // Where a ball dropped from above `point` comes to rest.
    float BallRestsAt(Vec3 point) {
        SceneObject& ball = scene.CreateObject("Ball");
        ball.GetTransform().SetPosition(point + Vec3{0.0f, 1.0f, 0.0f});
        ball.AddComponent<SphereCollider>().SetRadius(BallRadius);
        ball.AddComponent<RigidBody>();
        for (int i = 0; i < 240; ++i) {
            world.OnPhysicsSimulate(Step);
        }
        const float height = ball.GetTransform().GetPosition().y;
        scene.DestroyImmediate(ball);
        return height;
    }

    // The first collider a ray straight down through `point` meets, and at what height.
    std::pair<Collider*, float> FirstHitDownThrough(Vec3 point) {
        std::array<RaycastHit, 10> hits{};
        const Vec3 above = point + Vec3{0.0f, 5.0f, 0.0f};
        const int count = world.Raycast(above, {0.0f, -1.0f, 0.0f}, 10.0f, LayerBits::All(), hits);
        if (count == 0) {
            return {nullptr, 0.0f};
        }
        return {hits[0].collider, hits[0].point.y};
    }

    PhysicsWorld& world = scene.GetPhysics();
};

TEST_F(PhysicsBodyShapeTest, ABallLandsOnABoardWhereverItSitsOnItsBody) {
    struct Case {
        std::string name;
        Vec3 center;   // of the board, in its object's space
        bool onChild;  // the board's object is a child a metre to the side of the body
    };
    const std::array<Case, 4> cases{{
        {"at the body's origin", {0.0f, 0.0f, 0.0f}, false},
        {"off the body's origin", {0.0f, 0.5f, 1.5f}, false},
        {"on a child", {0.0f, 0.0f, 0.0f}, true},
        {"off a child's origin", {0.0f, 0.5f, 0.0f}, true},
    }};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 origin{x, 2.0f, 0.0f};
        x += 5.0f;
        SceneObject& shelf = Shelf(origin);
        const Vec3 objectAt = c.onChild ? origin + Vec3{1.0f, 0.0f, 0.0f} : origin;
        BoxCollider& board = Board(c.onChild ? Part(shelf, {1.0f, 0.0f, 0.0f}) : shelf, c.center);
        HoldStill(shelf);
        const Vec3 top = objectAt + c.center + Vec3{0.0f, 0.5f * ShelfThickness, 0.0f};

        const auto [hit, hitHeight] = FirstHitDownThrough(top);
        EXPECT_EQ(hit, &board);
        EXPECT_NEAR(hitHeight, top.y, 1e-3f);
        EXPECT_NEAR(BallRestsAt(top), top.y + BallRadius, 0.03f);
    }
}

// A second board turns the body's shape into a compound; losing it turns the shape back.
TEST_F(PhysicsBodyShapeTest, AddingAndRemovingABoardReshapesTheBody) {
    const Vec3 origin{0.0f, 2.0f, 0.0f};
    const Vec3 aside{2.0f, 0.0f, 0.0f};
    const Vec3 rise{0.0f, 0.5f * ShelfThickness, 0.0f};
    SceneObject& shelf = Shelf(origin);
    BoxCollider& own = Board(shelf, Vec3{0.0f});
    HoldStill(shelf);
    EXPECT_NEAR(BallRestsAt(origin + rise), origin.y + rise.y + BallRadius, 0.03f);

    BoxCollider& second = Board(Part(shelf, aside), Vec3{0.0f});
    EXPECT_EQ(FirstHitDownThrough(origin + aside).first, &second);
    EXPECT_EQ(FirstHitDownThrough(origin).first, &own);
    EXPECT_NEAR(BallRestsAt(origin + aside + rise), origin.y + rise.y + BallRadius, 0.03f);

    second.SetEnabled(false);
    EXPECT_EQ(FirstHitDownThrough(origin + aside).first, nullptr);
    EXPECT_EQ(FirstHitDownThrough(origin).first, &own);
    EXPECT_NEAR(BallRestsAt(origin + rise), origin.y + rise.y + BallRadius, 0.03f);
    EXPECT_LT(BallRestsAt(origin + aside + rise), 0.0f) << "nothing there to land on";
}

}  // namespace
