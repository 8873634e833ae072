#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using namespace Platform;
using Testing::VecNear;

constexpr float Step = 1.0f / 120.0f;
constexpr Vec3 LinkTop{0.0f, 0.5f, 0.0f};
constexpr Vec3 LinkBottom{0.0f, -0.5f, 0.0f};

class PhysicsJointTest : public Testing::SceneTest {
protected:
    RigidBody& Body(Vec3 position, Vec3 size, float mass) {
        SceneObject& object = scene.CreateObject("Link");
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
        RigidBody& body = object.AddComponent<RigidBody>();
        body.SetMass(mass);
        return body;
    }

    RigidBody& Anchor(Vec3 position) {
        RigidBody& anchor = Body(position, Vec3{0.2f}, 0.0f);
        anchor.SetKinematic(true);
        return anchor;
    }

    void Simulate(int steps) {
        for (int i = 0; i < steps; ++i) {
            world.OnPhysicsSimulate(Step);
        }
    }

    PhysicsWorld& world = scene.GetPhysics();
};

// A rope ladder: five rungs on hinges under the helicopter, swung hard.
TEST_F(PhysicsJointTest, HingeChainStaysConnectedWhileTheAnchorMoves) {
    RigidBody& anchor = Anchor({0.0f, 9.5f, 0.0f});
    std::array<RigidBody*, 6> chain{&anchor};
    for (std::size_t i = 1; i < chain.size(); ++i) {
        chain[i] = &Body({0.0f, 10.0f - static_cast<float>(i), 0.0f}, {0.2f, 1.0f, 0.2f}, 1.0f);
        HingeJoint& hinge = chain[i]->GetSceneObject().AddComponent<HingeJoint>();
        hinge.SetAnchorAndAxis(LinkTop, Right);
        hinge.SetConnectedBody(chain[i - 1]);
    }
    const auto jointOf = [&](std::size_t i) { return i == 1 ? Vec3{0.0f} : LinkBottom; };

    float worst = 0.0f;
    for (int step = 1; step <= 360; ++step) {
        const float t = static_cast<float>(step) * Step;
        anchor.MovePosition({std::sin(3.0f * t), 9.5f, 2.0f * std::sin(Pi * t)});
        Simulate(1);
        for (std::size_t i = 1; i < chain.size(); ++i) {
            const Vec3 top = chain[i]->GetTransform().TransformPoint(LinkTop);
            const Vec3 above = chain[i - 1]->GetTransform().TransformPoint(jointOf(i));
            worst = std::max(worst, glm::length(top - above));
        }
    }
    EXPECT_LT(worst, 0.05f);
    EXPECT_GT(std::abs(chain[5]->GetTransform().GetPosition().z), 0.1f);  // it did swing
    EXPECT_TRUE(chain[5]->GetSceneObject().GetComponent<HingeJoint>()->IsHolding());
}

TEST_F(PhysicsJointTest, HingeTurnsOnlyAboutItsAxis) {
    RigidBody& door = Body({0.5f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.1f}, 1.0f);
    door.GetSceneObject().AddComponent<HingeJoint>().SetAnchorAndAxis({-0.5f, 0.0f, 0.0f}, Up);
    Simulate(1);
    door.AddVelocityChange({0.0f, 0.0f, 2.0f});
    Simulate(30);

    const Vec3 hingeEnd = door.GetTransform().TransformPoint({-0.5f, 0.0f, 0.0f});
    EXPECT_TRUE(VecNear(hingeEnd, Vec3{0.0f}, 0.02f));  // held against gravity too
    EXPECT_NEAR(door.GetTransform().Up().y, 1.0f, 1e-3f);
    EXPECT_GT(std::abs(door.GetTransform().Right().z), 0.2f);
}

// A door hinged to the world and pushed hard each way turns no further than its limits,
// counted from the angle it had when the hinge took hold, whichever way it stood then.
TEST_F(PhysicsJointTest, HingeLimitsStopTheTurnBothWays) {
    const auto turnAfterPush = [this](float startYaw, float push, bool limited) {
        RigidBody& door = Body({0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.1f}, 1.0f);
        const Quat start = AngleAxis(startYaw, Up);
        door.GetTransform().SetPositionAndRotation(start * Vec3{0.5f, 0.0f, 0.0f}, start);
        auto& hinge = door.GetSceneObject().AddComponent<HingeJoint>();
        hinge.SetAnchorAndAxis({-0.5f, 0.0f, 0.0f}, Up);
        hinge.SetLimits(limited, {-15.0f, 25.0f});
        Simulate(1);
        door.AddVelocityChange(start * Vec3{0.0f, 0.0f, push});
        float widest = 0.0f;  // a limit may bounce the door back: what counts is how far it got
        for (int step = 0; step < 120; ++step) {
            Simulate(1);
            const float turn = DeltaAngle(startYaw, door.GetTransform().GetEulerAngles().y);
            widest = std::abs(turn) > std::abs(widest) ? turn : widest;
        }
        scene.DestroyImmediate(door.GetSceneObject());
        return widest;
    };
    for (const float startYaw : {0.0f, 40.0f}) {
        SCOPED_TRACE(startYaw);
        const float one = turnAfterPush(startYaw, 3.0f, true);
        const float other = turnAfterPush(startYaw, -3.0f, true);
        EXPECT_LT(one * other, 0.0f) << "the two pushes stop at opposite limits";
        EXPECT_NEAR(std::min(std::abs(one), std::abs(other)), 15.0f, 3.0f);
        EXPECT_NEAR(std::max(std::abs(one), std::abs(other)), 25.0f, 3.0f);
        EXPECT_GT(std::abs(turnAfterPush(startYaw, 3.0f, false)), 60.0f) << "free without";
    }
}

TEST_F(PhysicsJointTest, FixedJointKeepsTheRelativePose) {
    RigidBody& anchor = Anchor({0.0f, 5.0f, 0.0f});
    RigidBody& crate = Body({0.0f, 4.0f, 1.0f}, Vec3{0.5f}, 2.0f);
    crate.GetSceneObject().AddComponent<FixedJoint>().SetConnectedBody(&anchor);
    for (int step = 1; step <= 240; ++step) {
        anchor.MovePosition({3.0f * static_cast<float>(step) * Step, 5.0f, 0.0f});
        Simulate(1);
    }
    const Vec3 offset = crate.GetTransform().GetPosition() - anchor.GetTransform().GetPosition();
    EXPECT_TRUE(VecNear(offset, {0.0f, -1.0f, 1.0f}, 0.05f));
}

TEST_F(PhysicsJointTest, SwitchedOffJointLetsGo) {
    RigidBody& crate = Body({0.0f, 5.0f, 0.0f}, Vec3{0.5f}, 1.0f);
    FixedJoint& toWorld = crate.GetSceneObject().AddComponent<FixedJoint>();
    Simulate(60);
    EXPECT_NEAR(crate.GetTransform().GetPosition().y, 5.0f, 0.02f);

    toWorld.SetEnabled(false);
    Simulate(60);
    EXPECT_LT(crate.GetTransform().GetPosition().y, 4.0f);
}

// Jointed bodies pass through each other. Two that code folds into each other about their
// hinge lie overlapping at rest; once the hinge lets go they push apart.
TEST_F(PhysicsJointTest, BodiesFoldedTogetherWhileJointedPushApartOnceLetGo) {
    SceneObject& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
    RigidBody& left = Body({0.0f, 0.5f, 0.0f}, Vec3{1.0f}, 1.0f);
    RigidBody& right = Body({1.6f, 0.5f, 0.0f}, Vec3{1.0f}, 1.0f);
    HingeJoint& hinge = right.GetSceneObject().AddComponent<HingeJoint>();
    hinge.SetAnchorAndAxis({-0.8f, 0.0f, 0.0f}, Up);
    hinge.SetConnectedBody(&left);
    Simulate(30);

    const Vec3 pivot{0.8f, 0.5f, 0.0f};
    const Quat fold = AngleAxis(150.0f, Up);
    right.GetTransform().SetPositionAndRotation(pivot + fold * Vec3{0.8f, 0.0f, 0.0f}, fold);
    const auto apart = [&] {
        return glm::length(right.GetTransform().GetPosition() - left.GetTransform().GetPosition());
    };
    Simulate(60);
    ASSERT_LT(apart(), 0.6f) << "held folded into each other";

    hinge.SetEnabled(false);
    Simulate(120);
    EXPECT_GT(apart(), 0.9f);
}

// A link whose neighbour goes away keeps its joint waiting, not dangling.
TEST_F(PhysicsJointTest, JointWaitsWhileItsConnectedBodyIsOff) {
    RigidBody& anchor = Anchor({0.0f, 5.0f, 0.0f});
    RigidBody& crate = Body({0.0f, 4.0f, 0.0f}, Vec3{0.5f}, 1.0f);
    FixedJoint& joint = crate.GetSceneObject().AddComponent<FixedJoint>();
    joint.SetConnectedBody(&anchor);
    Simulate(1);
    ASSERT_TRUE(joint.IsHolding());

    anchor.GetSceneObject().SetActive(false);
    Simulate(30);
    EXPECT_FALSE(joint.IsHolding());
    EXPECT_LT(crate.GetTransform().GetPosition().y, 3.9f);
}

// A body placed by code and jointed in the same frame is held where it was placed, not
// where the world last had it.
TEST_F(PhysicsJointTest, JointTakesHoldAtThePoseCodeGaveTheBody) {
    RigidBody& anchor = Anchor({0.0f, 5.0f, 0.0f});
    RigidBody& crate = Body({0.0f, 4.0f, 0.0f}, Vec3{0.5f}, 1.0f);
    Simulate(1);
    const Quat tilt = AngleAxis(30.0f, Forward);
    crate.GetTransform().SetPositionAndRotation({1.0f, 5.0f, 0.0f}, tilt);
    crate.GetSceneObject().AddComponent<FixedJoint>().SetConnectedBody(&anchor);
    Simulate(60);

    EXPECT_TRUE(VecNear(crate.GetTransform().GetPosition(), {1.0f, 5.0f, 0.0f}, 0.01f));
    EXPECT_TRUE(Testing::SameRotation(crate.GetTransform().GetRotation(), tilt, 1e-4f));
}

// The gap the solver leaves between the two held points, for both kinds.
// A 20 kg crate fixed under a 1 kg link on a kinematic anchor: the light link between an
// anchor that never gives and a heavy load is where the solver alone lets joints open.
class HeavyLoadTest : public PhysicsJointTest {
protected:
    void SetUp() override {
        hinge.SetAnchorAndAxis(LinkTop, Right);
        hinge.SetConnectedBody(&anchor);
        fixed.SetConnectedBody(&link);
        Simulate(1);
    }

    RigidBody& anchor = Anchor({0.0f, 9.5f, 0.0f});
    RigidBody& link = Body({0.0f, 9.0f, 0.0f}, {0.2f, 1.0f, 0.2f}, 1.0f);
    HingeJoint& hinge = link.GetSceneObject().AddComponent<HingeJoint>();
    RigidBody& crate = Body({0.0f, 8.0f, 0.0f}, Vec3{0.3f}, 20.0f);
    FixedJoint& fixed = crate.GetSceneObject().AddComponent<FixedJoint>();
};

// Instant reversals at 10 m/s: after every step both joints are closed again.
TEST_F(HeavyLoadTest, JointsAreClosedAfterEveryStepThroughInstantReversals) {
    float worstHinge = 0.0f;
    float worstFixed = 0.0f;
    for (int step = 1; step <= 240; ++step) {
        const float speed = (step / 30) % 2 == 0 ? 10.0f : -10.0f;
        anchor.MovePosition(anchor.GetTransform().GetPosition() + Vec3{0.0f, 0.0f, speed * Step});
        Simulate(1);
        worstHinge = std::max(worstHinge, hinge.AnchorError());
        worstFixed = std::max(worstFixed, fixed.AnchorError());
    }
    EXPECT_LT(worstHinge, 1e-3f);
    EXPECT_LT(worstFixed, 1e-3f);
    EXPECT_GT(
        std::abs(crate.GetTransform().GetPosition().z - anchor.GetTransform().GetPosition().z),
        0.05f)
        << "the load swung behind the anchor";
}

// Falling free, with nothing above that never gives, a crate torn 3 m off its link is
// measured where it is and comes back over a few steps, not in one jump.
TEST_F(HeavyLoadTest, AnchorErrorIsTheDistanceBetweenTheHeldPointsOfATornJoint) {
    hinge.SetEnabled(false);
    crate.GetTransform().SetPosition(crate.GetTransform().GetPosition() + Vec3{3.0f, 0.0f, 0.0f});
    std::vector<float> errors;
    for (int step = 1; step <= 30; ++step) {
        Simulate(1);
        const Vec3 heldAt = link.GetTransform().TransformPoint({0.0f, -1.0f, 0.0f});
        EXPECT_NEAR(fixed.AnchorError(), glm::length(crate.GetTransform().GetPosition() - heldAt),
                    1e-4f);
        ASSERT_TRUE(IsFinite(crate.GetTransform().GetPosition()));
        errors.push_back(fixed.AnchorError());
    }
    EXPECT_GT(errors.front(), 0.5f) << "one step does not snap it back";
    EXPECT_LT(errors.back(), 0.01f) << "it came back";
}

// Hanging from the anchor, the same tear is mended at once: everything below a grip is
// set back on it after the step.
TEST_F(HeavyLoadTest, ATornJointUnderAGripIsClosedAfterTheStep) {
    crate.GetTransform().SetPosition(crate.GetTransform().GetPosition() + Vec3{3.0f, 0.0f, 0.0f});
    Simulate(1);
    EXPECT_LT(hinge.AnchorError(), 1e-4f);
    EXPECT_LT(fixed.AnchorError(), 1e-4f);
}

// The walk from a grip follows the chain whatever order its joints were made in: here
// from the bottom link up, so each link down from the grip is reached a sweep later.
TEST_F(PhysicsJointTest, ATornChainWhoseJointsWereMadeBottomUpIsClosedUnderItsGrip) {
    RigidBody& anchor = Anchor({0.0f, 9.5f, 0.0f});
    std::array<RigidBody*, 6> chain{&anchor};
    for (std::size_t i = 1; i < chain.size(); ++i) {
        chain[i] = &Body({0.0f, 10.0f - static_cast<float>(i), 0.0f}, {0.2f, 1.0f, 0.2f}, 1.0f);
    }
    std::array<HingeJoint*, 6> hinges{};
    for (std::size_t i = chain.size() - 1; i >= 1; --i) {
        hinges[i] = &chain[i]->GetSceneObject().AddComponent<HingeJoint>();
        hinges[i]->SetAnchorAndAxis(LinkTop, Right);
        hinges[i]->SetConnectedBody(chain[i - 1]);
    }
    Simulate(1);
    RigidBody& bottom = *chain.back();
    bottom.GetTransform().SetPosition(bottom.GetTransform().GetPosition() + Vec3{3.0f, 0.0f, 0.0f});
    Simulate(1);
    for (std::size_t i = 1; i < chain.size(); ++i) {
        EXPECT_LT(hinges[i]->AnchorError(), 1e-4f) << "link " << i;
    }
}

TEST_F(PhysicsJointTest, AnchorErrorIsZeroUntilTheJointHolds) {
    RigidBody& link = Body({0.0f, 9.0f, 0.0f}, {0.2f, 1.0f, 0.2f}, 1.0f);
    HingeJoint& hinge = link.GetSceneObject().AddComponent<HingeJoint>();
    hinge.SetAnchorAndAxis(LinkTop, Right);
    EXPECT_FALSE(hinge.IsHolding());
    EXPECT_EQ(hinge.AnchorError(), 0.0f);
}

}  // namespace
