/*
 * Aims a chain of three bones at targets with an inverse-kinematics component and measures how far
 * the held aim point's forward axis is from the target. The fixture stacks the bones upright and
 * hands them over with weights; a test then sets a target, runs a frame and reads the pose from
 * the transforms. No test puts the bones back between frames, so the weight checks also rely on
 * each solve starting from the unsolved pose and not from the last result.
 */
#include "platform/animation/AimIK.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <array>
#include <string>
#include <vector>

namespace {

using Platform::Quat;
using Platform::Transform;
using Platform::Vec3;

// Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN, hence
// the clamp.
float Degrees(Vec3 a, Vec3 b) {
    return std::acos(
               std::clamp(glm::dot(Platform::Normalize(a), Platform::Normalize(b)), -1.0f, 1.0f)) *
           Platform::Rad2Deg;
}

// A spine of three bones rising from (0, 1, 0), with a gun-like aim point held ahead of
// the top one, aiming along +z.
class AimIKTest : public Testing::SceneTest {
protected:
    // Parents are declared before their children, as each initialiser takes the address of the
    // bone above. The positions are in world space.
    Transform& spine = Bone("Spine", nullptr, {0.0f, 1.0f, 0.0f});
    Transform& chest = Bone("Chest", &spine, {0.0f, 1.3f, 0.0f});
    Transform& neck = Bone("Neck", &chest, {0.0f, 1.6f, 0.0f});
    Transform& muzzle = Bone("Muzzle", &neck, {0.0f, 1.6f, 0.4f});
    Platform::AimIK& aim = spine.GetSceneObject().AddComponent<Platform::AimIK>();

    AimIKTest() {
        const std::array<Transform*, 3> chain{&spine, &chest, &neck};
        const std::array<float, 3> weights{0.3f, 0.5f, 1.0f};
        aim.SetBones(chain, weights);
        aim.SetAimTransform(&muzzle);
    }
    Transform& Bone(const char* name, Transform* parent, Vec3 position) {
        Transform& made = scene.CreateObject(name, parent).GetTransform();
        made.SetPosition(position);
        return made;
    }
    Vec3 AimDirection() const { return muzzle.Forward(); }
    // The chain starts out aiming along +z, so the angle from there is the whole turn made.
    float TurnFromStart() const { return Degrees(AimDirection(), Platform::Forward); }
    std::vector<Quat> Rotations() const {
        return {spine.GetRotation(), chest.GetRotation(), neck.GetRotation()};
    }
};

TEST_F(AimIKTest, AimsAtTargetsAllAround) {
    const Vec3 targets[] = {
        {0.0f, 1.6f, 10.0f},  // straight ahead already
        {8.0f, 3.0f, 6.0f},   // right and up
        {-4.0f, 0.0f, 2.0f},  // low left
        {0.0f, 6.0f, 1.0f},   // nearly overhead
        {1.0f, 1.6f, 1.5f},   // close by: the muzzle's offset matters
    };
    for (const Vec3& target : targets) {
        SCOPED_TRACE(testing::Message() << target.x << ", " << target.y << ", " << target.z);
        aim.SetTargetPosition(target);
        RunFrame();
        EXPECT_LT(aim.AimError(), 0.5f);
        // Measured from where the muzzle ended up, since turning the chain moves it too. This
        // checks the pose without relying on the component's own error figure.
        EXPECT_LT(Degrees(AimDirection(), target - muzzle.GetPosition()), 0.5f);
    }
}

TEST_F(AimIKTest, TheWeightScalesTheTurn) {
    const auto animated = Rotations();
    aim.SetTargetPosition({6.0f, 1.6f, 6.0f});  // 45 degrees to the right
    RunFrame();
    const float full = TurnFromStart();
    // Guards the ratio below: a solver that hardly turned would give a meaningless quotient.
    ASSERT_GT(full, 40.0f);

    aim.SetWeight(0.5f);
    RunFrame();
    EXPECT_NEAR(TurnFromStart() / full, 0.5f, 0.05f);

    aim.SetWeight(0.0f);
    RunFrame();
    EXPECT_EQ(Rotations(), animated) << "weight 0 leaves the unsolved pose";
}

TEST_F(AimIKTest, ABoneOfWeightZeroIsLeftAlone) {
    const std::array<Transform*, 3> chain{&spine, &chest, &neck};
    const std::array<float, 3> weights{0.0f, 1.0f, 0.0f};
    aim.SetBones(chain, weights);
    aim.SetTargetPosition({5.0f, 4.0f, 5.0f});
    RunFrame();
    EXPECT_EQ(spine.GetRotation(), Quat{});
    // The neck is checked in local space because it still swings along with the chest in the
    // world.
    EXPECT_EQ(neck.GetLocalRotation(), Quat{});
    EXPECT_LT(aim.AimError(), 0.5f) << "the chest alone can aim it";
}

TEST_F(AimIKTest, ATargetTransformWinsOverTheTargetPosition) {
    Transform& target = scene.CreateObject("Helicopter").GetTransform();
    // On the opposite side from the position set next, so following the wrong one would miss by
    // far more than half a degree.
    target.SetPosition({-5.0f, 5.0f, 5.0f});
    aim.SetTargetPosition({5.0f, 0.0f, 5.0f});
    aim.SetTarget(&target);
    RunFrame();
    EXPECT_LT(Degrees(AimDirection(), target.GetPosition() - muzzle.GetPosition()), 0.5f);
}

TEST_F(AimIKTest, DegenerateTargetsAndChainsStayFinite) {
    struct Case {
        std::string name;
        Vec3 target;
    };
    // Covers directions of zero length, a half turn with no preferred axis, NaN, and coordinates
    // whose squares overflow a float.
    const Case cases[] = {
        {"on the muzzle", {0.0f, 1.6f, 0.4f}},         {"on the top bone", {0.0f, 1.6f, 0.0f}},
        {"on the root bone", {0.0f, 1.0f, 0.0f}},      {"straight behind", {0.0f, 1.6f, -10.0f}},
        {"not a number", {std::nanf(""), 0.0f, 0.0f}}, {"far past any world", {0.0f, 1e30f, 1e30f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aim.SetTargetPosition(c.target);
        RunFrame();
        for (const Quat& rotation : Rotations()) {
            EXPECT_TRUE(Platform::IsFinite(rotation));
        }
    }
    aim.SetTargetPosition({3.0f, 3.0f, 3.0f});
    // A missing aim transform and an empty chain each get a frame as well, and the count at the
    // end covers every frame of the test.
    aim.SetAimTransform(nullptr);
    RunFrame();
    aim.SetAimTransform(&muzzle);
    aim.SetBones({}, {});
    RunFrame();
    EXPECT_EQ(engine.NonFinitePoseCount(), 0);
}

}  // namespace
