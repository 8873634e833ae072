/*
 * Checks how constraints move bones when a rig solves them during a frame. The fixture builds a
 * character with a head and a jointed arm under one rig, and its helpers hang constraints below
 * that character so this rig owns them. Tests set weights, sources, hints or limits, run a frame
 * and read the transforms back. Nothing here animates the bones, so tests that run several frames
 * count on a solve starting from the unsolved pose, not from the last result.
 */
#include "platform/animation/MultiAimConstraint.h"
#include "platform/animation/Rig.h"
#include "platform/animation/TwoBoneIKConstraint.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

namespace {

using Platform::Quat;
using Platform::Transform;
using Platform::Vec3;
using Testing::SameRotation;
using Testing::VecNear;

// The clamp matters for nearly parallel vectors: rounding can push their dot product just past 1,
// where acos gives NaN.
float Degrees(Vec3 a, Vec3 b) {
    return std::acos(
               std::clamp(glm::dot(Platform::Normalize(a), Platform::Normalize(b)), -1.0f, 1.0f)) *
           Platform::Rad2Deg;
}

// A rig object with a head bone facing +z, an arm hanging from (0.3, 1.5, 0) with its
// elbow a little back, and a few free points to aim and reach at.
class RigTest : public Testing::SceneTest {
protected:
    Platform::SceneObject& character = scene.CreateObject("Character");
    Platform::Rig& rig = character.AddComponent<Platform::Rig>();
    Transform& head = Bone("Head", character.GetTransform(), {0.0f, 1.7f, 0.0f});
    Transform& shoulder = Bone("Shoulder", character.GetTransform(), {0.3f, 1.5f, 0.0f});
    Transform& elbow = Bone("Elbow", shoulder, {0.3f, 1.2f, -0.05f});
    Transform& hand = Bone("Hand", elbow, {0.3f, 0.9f, 0.0f});

    // Sets a world position after parenting, so nested bones are given in scene coordinates too:
    // the elbow's 1.2 is its height, not an offset from the shoulder.
    Transform& Bone(const char* name, Transform& parent, Vec3 position) {
        Transform& made = scene.CreateObject(name, &parent).GetTransform();
        made.SetPosition(position);
        return made;
    }
    Transform& Point(Vec3 position) {
        Transform& made = scene.CreateObject("Point").GetTransform();
        made.SetPosition(position);
        return made;
    }
    Platform::MultiAimConstraint& AimHead() {
        auto& aim = scene.CreateObject("Aim", &character.GetTransform())
                        .AddComponent<Platform::MultiAimConstraint>();
        aim.SetConstrainedObject(&head);
        return aim;
    }
    Platform::TwoBoneIKConstraint& ReachArm(Transform& target) {
        auto& reach = scene.CreateObject("Reach", &character.GetTransform())
                          .AddComponent<Platform::TwoBoneIKConstraint>();
        reach.SetBones(&shoulder, &elbow, &hand);
        reach.SetTarget(&target);
        return reach;
    }
};

TEST_F(RigTest, TheRigWeightBlendsEveryConstraint) {
    const Vec3 side{3.0f, 1.7f, 0.0f};  // 90 degrees to the head's right
    // About 0.52 from the shoulder, while the two bones add up to about 0.61, so the hand can get
    // there exactly.
    Transform& target = Point({0.6f, 1.2f, 0.3f});
    AimHead().AddSource(Point(side));
    ReachArm(target);
    const Quat headBefore = head.GetRotation();
    const Quat shoulderBefore = shoulder.GetLocalRotation();
    const Vec3 handBefore = hand.GetPosition();

    rig.SetWeight(1.0f);
    RunFrame();
    EXPECT_LT(Degrees(head.Forward(), side - head.GetPosition()), 0.01f);
    EXPECT_TRUE(VecNear(hand.GetPosition(), target.GetPosition(), 1e-5f));
    // The arm blends by joint rotation, so half weight means half this turn; the hand itself need
    // not lie halfway to the target.
    const float fullShoulderTurn = Platform::Angle(shoulderBefore, shoulder.GetLocalRotation());

    rig.SetWeight(0.5f);
    RunFrame();
    // Half of the 90 degree turn, counted from the pose before the first solve, not from the head
    // as the last frame left it.
    EXPECT_NEAR(Platform::Angle(headBefore, head.GetRotation()), 45.0f, 0.01f);
    EXPECT_NEAR(Platform::Angle(shoulderBefore, shoulder.GetLocalRotation()),
                fullShoulderTurn / 2.0f, 0.01f);

    rig.SetWeight(0.0f);
    RunFrame();
    EXPECT_EQ(head.GetRotation(), headBefore);
    EXPECT_EQ(hand.GetPosition(), handBefore);
}

TEST_F(RigTest, AConstraintWeighsInTimesTheRig) {
    auto& aim = AimHead();
    aim.AddSource(Point({3.0f, 1.7f, 0.0f}));
    struct Case {
        float rigWeight;
        float constraintWeight;
        float degrees;
    };
    // The weights multiply and scale the 90 degree turn: 0.5 * 0.5 * 90 = 22.5. In the last row a
    // constraint weight of 2 acts as 1.
    const Case cases[] = {{0.5f, 0.5f, 22.5f}, {1.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 90.0f}};
    for (const Case& c : cases) {
        rig.SetWeight(c.rigWeight);
        aim.SetWeight(c.constraintWeight);
        RunFrame();
        EXPECT_NEAR(Platform::Angle(Quat{}, head.GetRotation()), c.degrees, 0.01f);
    }
}

TEST_F(RigTest, MultiAimFacesTheWeightedSumOfItsSources) {
    auto& aim = AimHead();
    const Vec3 eye = head.GetPosition();
    aim.AddSource(Point(eye + Vec3{5.0f, 0.0f, 0.0f}));
    aim.AddSource(Point(eye + Vec3{0.0f, 0.0f, -2.0f}));  // nearer: only the direction counts
    struct Case {
        float first;
        float second;
        Vec3 facing;
    };
    // Equal weights add the unit directions +x and -z, so the head faces midway although the
    // sources are 5 and 2 away. In the third row a lone weight of 0.25 still turns the head fully:
    // source weights set shares, not the size of the turn.
    const Case cases[] = {
        {1.0f, 1.0f, {1.0f, 0.0f, -1.0f}},
        {1.0f, 0.0f, {1.0f, 0.0f, 0.0f}},
        {0.0f, 0.25f, {0.0f, 0.0f, -1.0f}},
        {0.0f, 0.0f, {0.0f, 0.0f, 1.0f}},  // no pull at all: the animated aim stays
    };
    for (const Case& c : cases) {
        aim.SetSourceWeight(0, c.first);
        aim.SetSourceWeight(1, c.second);
        RunFrame();
        EXPECT_LT(Degrees(head.Forward(), c.facing), 0.01f);
    }
}

TEST_F(RigTest, MultiAimKeepsItsUpAxisUpAndStaysWithinItsLimit) {
    auto& aim = AimHead();
    aim.SetAxes({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});  // aims along +x, as some rigs do
    const Vec3 eye = head.GetPosition();
    aim.AddSource(Point(eye + Vec3{0.0f, 2.0f, -3.0f}));
    RunFrame();
    const Vec3 aimed = head.GetRotation() * Vec3{1.0f, 0.0f, 0.0f};
    const Vec3 up = head.GetRotation() * Vec3{0.0f, 1.0f, 0.0f};
    EXPECT_LT(Degrees(aimed, {0.0f, 2.0f, -3.0f}), 0.01f);
    // The target has no x offset, so that plane is x = 0 and up comes to about (0, 0.83, 0.55),
    // square to the aim.
    EXPECT_NEAR(up.x, 0.0f, 1e-5f) << "up stays in the vertical plane through the aim";
    EXPECT_GT(up.y, 0.0f);

    // The target lies 90 degrees from the unsolved +x aim, so the limit stops the turn at 30,
    // measured from that aim.
    aim.SetMaxAngle(30.0f);
    RunFrame();
    EXPECT_NEAR(Degrees(head.GetRotation() * Vec3{1.0f, 0.0f, 0.0f}, Platform::Right), 30.0f,
                0.01f);
}

TEST_F(RigTest, TwoBoneReachBendsTowardItsHintAndTakesTheTargetRotation) {
    Transform& target = Point({0.3f, 1.2f, 0.1f});
    target.SetRotation(Platform::EulerDegrees({0.0f, 0.0f, 90.0f}));
    auto& reach = ReachArm(target);
    for (const float side : {-1.0f, 1.0f}) {
        reach.SetHint(&Point({0.3f + side, 1.3f, 0.0f}));
        RunFrame();
        EXPECT_TRUE(VecNear(hand.GetPosition(), target.GetPosition(), 1e-5f));
        // Multiplying by side lets one check serve both hints. With the target about 0.316 from
        // the shoulder, the elbow stands about 0.26 off the line between them.
        EXPECT_GT((elbow.GetPosition().x - 0.3f) * side, 0.1f);
        EXPECT_FALSE(SameRotation(hand.GetRotation(), target.GetRotation()))
            << "no rotation weight unless set";
    }
    reach.SetTargetWeights(1.0f, 1.0f);
    RunFrame();
    EXPECT_TRUE(SameRotation(hand.GetRotation(), target.GetRotation()));
}

TEST_F(RigTest, ConstraintsBelongToTheNearestRigAbove) {
    // Made before any rig is enabled above it, then picked up when one is.
    Platform::SceneObject& loose = scene.CreateObject("Loose");
    Transform& bone = Bone("Bone", loose.GetTransform(), {0.0f, 0.0f, 0.0f});
    auto& aim = loose.AddComponent<Platform::MultiAimConstraint>();
    aim.SetConstrainedObject(&bone);
    aim.AddSource(Point({1.0f, 0.0f, 0.0f}));
    RunFrame();
    EXPECT_EQ(bone.GetRotation(), Quat{}) << "no rig, no solve";

    auto& late = loose.AddComponent<Platform::Rig>();
    RunFrame();
    // The rig sits on the constraint's own object, so the search for the nearest rig includes that
    // object.
    EXPECT_EQ(aim.OwningRig(), &late);
    EXPECT_LT(Degrees(bone.Forward(), Platform::Right), 0.01f);

    // Nothing in the test resets the bone, so the frame after disabling has to undo the solved
    // turn.
    late.SetEnabled(false);
    RunFrame();
    EXPECT_TRUE(SameRotation(bone.GetRotation(), Quat{})) << "the unsolved pose comes back";
}

}  // namespace
