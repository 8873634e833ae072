// A NaN or infinite pose is refused wherever it would enter the scene: the object keeps
// its last finite pose, the first refusal logs its path once, and the run counts them.
#include "platform/diagnostics/DebugLog.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace Platform;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Testing::VecNear;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();
// The fixed step that Simulate hands to the physics world, so 120 steps make one second.
constexpr float Step = 1.0f / 120.0f;

class NonFinitePoseTest : public Testing::SceneTest {
protected:
    // The parent is set first, without keeping the world pose, and the position after it, so the
    // position passed in is a world position even for a child.
    SceneObject& Object(const char* name, Vec3 position, SceneObject* parent = nullptr) {
        SceneObject& object = scene.CreateObject(name);
        if (parent) {
            object.GetTransform().SetParent(&parent->GetTransform(), false);
        }
        object.GetTransform().SetPosition(position);
        return object;
    }

    RigidBody& Ball(const char* name, Vec3 position) {
        SceneObject& ball = Object(name, position);
        ball.AddComponent<SphereCollider>().SetRadius(0.25f);
        return ball.AddComponent<RigidBody>();
    }

    // Steps the physics world directly, without engine frames, so component updates play no part
    // in what these tests see.
    void Simulate(int steps) {
        for (int i = 0; i < steps; ++i) {
            scene.GetPhysics().OnPhysicsSimulate(Step);
        }
    }

    // Reads world poses, so a bad value in a parent also shows through its children. Scale isn't
    // checked.
    bool AllFinite() {
        bool finite = true;
        for (Transform* root : scene.Roots()) {
            root->GetSceneObject().ForEachInSubtree([&](SceneObject& object) {
                const Transform& t = object.GetTransform();
                finite = finite && IsFinite(t.GetPosition()) && IsFinite(t.GetRotation());
            });
        }
        return finite;
    }

    DebugLog::Capture log;
};

struct Setter {
    const char* name;
    std::function<void(Transform&)> set;
};

TEST_F(NonFinitePoseTest, EverySetterKeepsTheLastFinitePose) {
    // Each entry puts a single kind of bad value through one setter. The world pose entry spoils
    // both halves, position and rotation, to show that they are refused and counted separately.
    const Setter setters[] = {
        {"world position",
         [](Transform& t) {
             t.SetPosition({NaN, 0.0f, 0.0f});
         }},
        {"local position",
         [](Transform& t) {
             t.SetLocalPosition({0.0f, Inf, 0.0f});
         }},
        {"world rotation",
         [](Transform& t) {
             t.SetRotation(Quat{NaN, 0.0f, 0.0f, 0.0f});
         }},
        {"world pose",
         [](Transform& t) {
             t.SetPositionAndRotation({NaN, 0.0f, 0.0f}, Quat{0.0f, Inf, 0.0f, 0.0f});
         }},
        {"euler angles",
         [](Transform& t) {
             t.SetEulerAngles({0.0f, -Inf, 0.0f});
         }},
        {"local scale",
         [](Transform& t) {
             t.SetLocalScale({1.0f, NaN, 1.0f});
         }},
        {"look at",
         [](Transform& t) {
             t.LookAt(Vec3{Inf, 0.0f, 0.0f});
         }},
    };
    for (const Setter& setter : setters) {
        SCOPED_TRACE(setter.name);
        SceneObject& object = Object("Crate", {1.0f, 2.0f, 3.0f});
        // A rotation other than identity, so that a setter which reset the pose instead of keeping
        // it would change the matrix.
        object.GetTransform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
        const Mat4 before = object.GetTransform().GetLocalToWorldMatrix();

        setter.set(object.GetTransform());

        // Compared exactly: a refused write must leave the pose untouched, not merely close.
        EXPECT_EQ(object.GetTransform().GetLocalToWorldMatrix(), before);
        scene.DestroyImmediate(object);
    }
    // Seven setters are tried, six with one refusal and the world pose with two, which makes 8.
    EXPECT_EQ(engine.NonFinitePoseCount(), 8) << "the world pose is two refusals";
}

TEST_F(NonFinitePoseTest, EachObjectIsLoggedOnceWithItsPath) {
    SceneObject& level = Object("Level", {0.0f, 0.0f, 0.0f});
    Transform& heli = Object("Helicopter", {0.0f, 5.0f, 0.0f}, &level).GetTransform();
    Transform& rung = Object("Rung", {0.0f, 4.0f, 0.0f}, &level).GetTransform();

    heli.SetPosition({NaN, 0.0f, 0.0f});
    heli.SetPosition({0.0f, NaN, 0.0f});
    rung.SetLocalScale({Inf, 1.0f, 1.0f});

    // Three refusals give two lines: the helicopter's second is counted but not logged. The path
    // in the line starts at the root object.
    EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("'Level/Helicopter': refused a position"),
                                         HasSubstr("'Level/Rung': refused a scale")));
    EXPECT_EQ(engine.NonFinitePoseCount(), 3);
}

TEST_F(NonFinitePoseTest, AFlatParentCannotPushItsChildrenToInfinity) {
    SceneObject& flat = Object("Flat", {0.0f, 1.0f, 0.0f});
    // The zero on x alone is enough to make the world to local conversion impossible.
    flat.GetTransform().SetLocalScale({0.0f, 1.0f, 1.0f});
    SceneObject& child = Object("Child", {2.0f, 3.0f, 4.0f});

    // Keeping the world pose would divide by the zero scale; the local pose is kept.
    child.GetTransform().SetParent(&flat.GetTransform(), true);
    // Only x would divide by zero, yet the whole position is refused, so the local y and z stay at
    // 3 and 4 as well.
    child.GetTransform().SetPosition({5.0f, 5.0f, 5.0f});

    EXPECT_TRUE(AllFinite());
    EXPECT_TRUE(VecNear(child.GetTransform().GetLocalPosition(), {2.0f, 3.0f, 4.0f}, 1e-6f));
    // A lower bound, because the test leaves open how many refusals the two calls make between
    // them.
    EXPECT_GE(engine.NonFinitePoseCount(), 1);
}

TEST_F(NonFinitePoseTest, BodiesRefuseNonFiniteMovesAndPushes) {
    RigidBody& ball = Ball("Ball", {0.0f, 10.0f, 0.0f});
    RigidBody& carrier = Ball("Carrier", {3.0f, 10.0f, 0.0f});
    // A kinematic body isn't moved by forces, so the carrier must still be at its starting point
    // if its two moves were refused.
    carrier.SetKinematic(true);
    Simulate(1);

    ball.SetVelocity({NaN, 0.0f, 0.0f});
    ball.AddImpulse({0.0f, Inf, 0.0f});
    ball.AddVelocityChange({0.0f, 0.0f, -Inf});
    carrier.MovePosition({NaN, 10.0f, 0.0f});
    carrier.MoveRotation(Quat{NaN, 0.0f, 0.0f, 0.0f});
    // Stepping on after the refusals gives a bad value that slipped into the solver time to reach
    // the transforms.
    Simulate(10);

    EXPECT_TRUE(AllFinite());
    EXPECT_TRUE(IsFinite(ball.Velocity()));
    EXPECT_TRUE(VecNear(carrier.GetTransform().GetPosition(), {3.0f, 10.0f, 0.0f}, 1e-5f));
    // Three refusals from the ball and two from the carrier.
    EXPECT_EQ(engine.NonFinitePoseCount(), 5);
    EXPECT_EQ(log.Lines().size(), 2u);  // one line per object
}

TEST_F(NonFinitePoseTest, ABodyTheSolverBlowsUpIsHeldWhereItWas) {
    RigidBody& anchor = Ball("Anchor", {0.0f, 10.0f, 0.0f});
    anchor.SetKinematic(true);
    RigidBody& swing = Ball("Swing", {0.0f, 9.0f, 0.0f});
    // A hinge about no axis at all: the solver divides by its length.
    auto& hinge = swing.GetSceneObject().AddComponent<HingeJoint>();
    // The anchor is half a unit above the ball's centre, at height 9.5, midway between the two
    // bodies. The zero vector is the axis whose length the solver divides by.
    hinge.SetAnchorAndAxis({0.0f, 0.5f, 0.0f}, Vec3{0.0f});
    hinge.SetConnectedBody(&anchor);

    Simulate(30);

    EXPECT_TRUE(AllFinite());
    // Thirty steps are a quarter of a second. A tolerance of 1e-4 asks that the body be held in
    // place, not just that its position be finite.
    EXPECT_TRUE(VecNear(swing.GetTransform().GetPosition(), {0.0f, 9.0f, 0.0f}, 1e-4f));
    EXPECT_TRUE(IsFinite(swing.Velocity()));
    EXPECT_GE(engine.NonFinitePoseCount(), 1);
    // A refusal may recur on each step, but the object still gets a single line.
    EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("'Swing': refused a body")));
}

}  // namespace
