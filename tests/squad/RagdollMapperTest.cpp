/*
 * Checks how the mapper makes an animated body follow a ragdoll, using a small character loaded
 * from JSON whose two bodies start in matching poses. The fixture's constructor loads it and
 * initialises the mapper. A test then switches the mapper on, places ragdoll parts by hand and
 * calls PostUpdateIKBody itself, so what it reads comes from that one call and not from physics.
 * Only the joint test runs frames, because the anchor and the hand turn in the physics. Expected
 * values are worked out from the ragdoll's pose, the 0.2 pelvis offset and the weight in force.
 */
#include "squad/RagdollMapper.h"

#include "platform/animation/FullBodyIK.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/RigidBody.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

namespace {

using Platform::FullBodyIK;
using Platform::Quat;
using Platform::Transform;
using Platform::Vec3;
using Skyhoist::RagdollMapper;
using Testing::SameRotation;
using Testing::VecNear;

// An animated body beside a ragdoll of the parts the mapper reads, and the anchor that
// holds the ragdoll's right hand. The animated pelvis sits 0.2 above the body's root.
constexpr const char* Character = R"({"name": "Soldier", "children": [
  {"name": "Body", "position": [0, 1, 0], "components": [
    {"type": "FullBodyIK", "_pelvis": {"object": "Body/Pelvis"},
     "_spine": {"object": "Body/Pelvis/Spine"}, "_head": {"object": "Body/Pelvis/Spine/Head"},
     "_leftUpperArm": {"object": "Body/Pelvis/Spine/ArmL"},
     "_leftForearm": {"object": "Body/Pelvis/Spine/ArmL/ForearmL"},
     "_leftHand": {"object": "Body/Pelvis/Spine/ArmL/ForearmL/HandL"},
     "_rightUpperArm": {"object": "Body/Pelvis/Spine/ArmR"},
     "_rightForearm": {"object": "Body/Pelvis/Spine/ArmR/ForearmR"},
     "_rightHand": {"object": "Body/Pelvis/Spine/ArmR/ForearmR/HandR"},
     "_leftThigh": {"object": "Body/Pelvis/ThighL"},
     "_leftCalf": {"object": "Body/Pelvis/ThighL/CalfL"},
     "_leftFoot": {"object": "Body/Pelvis/ThighL/CalfL/FootL"},
     "_rightThigh": {"object": "Body/Pelvis/ThighR"},
     "_rightCalf": {"object": "Body/Pelvis/ThighR/CalfR"},
     "_rightFoot": {"object": "Body/Pelvis/ThighR/CalfR/FootR"}},
    {"type": "RagdollMapper", "_fullBodyIK": {"object": "Body"}, "_hangingDistanceMultiplier": 1,
     "_target": {"object": "Anchor"},
     "_ragdollPartLeftHand": {"object": "Ragdoll/HandL"},
     "_ragdollPartRightHand": {"object": "Ragdoll/HandR"},
     "_ragdollPartLeftFoot": {"object": "Ragdoll/FootL"},
     "_ragdollPartRightFoot": {"object": "Ragdoll/FootR"},
     "_ragdollPartPelvis": {"object": "Ragdoll/Pelvis"},
     "_ragdollPartBody": {"object": "Ragdoll/Chest"},
     "_ragdollPartHead": {"object": "Ragdoll/Head"}, "_pelvisDownAxis": [0, -1, 0]}],
   "children": [{"name": "Pelvis", "position": [0, 0.2, 0], "children": [
     {"name": "Spine", "position": [0, 0.3, 0], "children": [
       {"name": "Head", "position": [0, 0.4, 0]},
       {"name": "ArmL", "position": [0.2, 0.2, 0], "children": [{"name": "ForearmL",
         "position": [0, -0.3, 0], "children": [{"name": "HandL", "position": [0, -0.3, 0]}]}]},
       {"name": "ArmR", "position": [-0.2, 0.2, 0], "children": [{"name": "ForearmR",
         "position": [0, -0.3, 0], "children": [{"name": "HandR", "position": [0, -0.3, 0]}]}]}]},
     {"name": "ThighL", "position": [0.1, -0.05, 0], "children": [{"name": "CalfL",
       "position": [0, -0.45, 0], "children": [{"name": "FootL", "position": [0, -0.45, 0]}]}]},
     {"name": "ThighR", "position": [-0.1, -0.05, 0], "children": [{"name": "CalfR",
       "position": [0, -0.45, 0], "children": [{"name": "FootR", "position": [0, -0.45, 0]}]}]}]}]},
  {"name": "Ragdoll", "position": [0, 1.2, 0], "children": [
    {"name": "Pelvis"}, {"name": "Chest", "position": [0, 0.3, 0]},
    {"name": "Head", "position": [0, 0.7, 0]}, {"name": "HandL", "position": [0.2, -0.1, 0]},
    {"name": "HandR", "position": [-0.2, 1.1, 0], "components": [
      {"type": "SphereCollider", "_radius": 0.05}, {"type": "RigidBody", "_mass": 2}]},
    {"name": "FootL", "position": [0.1, -0.95, 0]}, {"name": "FootR", "position": [-0.1, -0.95, 0]}]},
  {"name": "Anchor", "position": [-0.2, 2.3, 0], "rotation": [0, 40, 0], "components": [
    {"type": "SphereCollider", "_radius": 0.01}, {"type": "RigidBody", "_mass": 0, "_isKinematic": true}]}
]})";

// Builds a fresh character for each test and leaves the mapper initialised but not yet switched
// on. The constructor runs no frame, so the parts still stand where the JSON puts them: both
// pelvises at (0, 1.2, 0), the ragdoll's chest at (0, 1.5, 0) and its right hand at (-0.2, 2.3,
// 0), on the anchor.
class RagdollMapperTest : public Testing::SceneTest {
protected:
    RagdollMapperTest() {
        assets.Write("soldier.json", Character);
        // The library is needed only while the character is being made; the tests work on the
        // scene's objects after it has gone.
        Platform::TemplateLibrary library{assets.Root()};
        soldier = &scene.Instantiate(*library.Load("soldier.json")).GetTransform();
        root = soldier->Find("Body");
        mapper = root->GetSceneObject().GetComponent<RagdollMapper>();
        ik = root->GetSceneObject().GetComponent<FullBodyIK>();
        ragdollPelvis = soldier->Find("Ragdoll/Pelvis");
        mapper->InitializeRagdollMapper();
    }

    // Paths start below the body, as in "Pelvis/ThighL", and must name a bone that the JSON holds.
    Transform& Bone(const char* path) const { return *root->Find(path); }
    // The goal handed to the solver for the right hand, not the pose of the hand bone itself.
    const Platform::FullBodyIKEffector& Hand() const {
        return ik->GetEffector(FullBodyIK::Effector::RightHand);
    }
    // The ragdoll swings: its pelvis moves and turns, its left leg kicks out sideways.
    void SwingRagdoll() const {
        // The ragdoll's parts are siblings, so moving the pelvis carries no other part along: the
        // chest and the right hand stay put, and the foot has to be placed on its own.
        ragdollPelvis->SetPositionAndRotation({0.5f, 1.0f, 0.3f},
                                              Platform::EulerDegrees({20.0f, 0.0f, 30.0f}));
        // From the chest at (0, 1.5, 0) the leg now runs along (1, -1, 0), 45 degrees away from
        // straight down.
        soldier->Find("Ragdoll/FootL")->SetPosition({1.0f, 0.5f, 0.0f});
    }

    Testing::TempAssets assets;
    // These point into the character that the scene holds; the fixture owns none of them.
    Transform* soldier = nullptr;
    Transform* root = nullptr;
    Transform* ragdollPelvis = nullptr;
    RagdollMapper* mapper = nullptr;
    FullBodyIK* ik = nullptr;
};

TEST_F(RagdollMapperTest, InitializingJoinsTheHandToTheAnchorAndSwitchesTheSolverOff) {
    Platform::SceneObject& anchor = soldier->Find("Anchor")->GetSceneObject();
    const auto* joint = anchor.GetComponent<Platform::FixedJoint>();
    ASSERT_NE(joint, nullptr);
    // The joint sits on the kinematic anchor and names the hand's dynamic body as the other end,
    // so the anchor leads and the hand follows.
    EXPECT_EQ(joint->ConnectedBody(),
              soldier->Find("Ragdoll/HandR")->GetSceneObject().GetComponent<Platform::RigidBody>());
    EXPECT_FALSE(joint->Preprocessing());
    EXPECT_FALSE(ik->IsEnabled());
    // Joined at the hand's rotation; the physics turns the anchor back, and the hand,
    // held with no turn of its own, comes round with it.
    EXPECT_TRUE(SameRotation(anchor.GetTransform().GetRotation(), Quat{1, 0, 0, 0}, 1e-5f));
    // The anchor turns to its 40 degrees by itself, while the hand gets there only through the
    // joint, so the hand is allowed ten times the error.
    RunFrames(2);
    const Quat turned = Platform::EulerDegrees({0, 40, 0});
    EXPECT_TRUE(SameRotation(anchor.GetTransform().GetRotation(), turned, 1e-4f));
    EXPECT_TRUE(SameRotation(soldier->Find("Ragdoll/HandR")->GetRotation(), turned, 1e-3f));
}

TEST_F(RagdollMapperTest, SwitchedOffItLeavesTheAnimatedBodyAlone) {
    // With the two bodies apart, a mapper that acted while switched off would visibly move the
    // root or the thigh.
    SwingRagdoll();
    const Vec3 position = root->GetPosition();
    const Quat thigh = Bone("Pelvis/ThighL").GetRotation();
    mapper->PostUpdateIKBody();
    EXPECT_EQ(root->GetPosition(), position);
    EXPECT_EQ(Bone("Pelvis/ThighL").GetRotation(), thigh);
    EXPECT_EQ(Hand().positionWeight, 0.0f);
}

TEST_F(RagdollMapperTest, AnUnmovedRagdollGivesTheRootItsOwnPoseBack) {
    // The ragdoll pelvis sits where the animated one does.
    const Vec3 position = root->GetPosition();
    mapper->RagdollToggle(true);
    mapper->PostUpdateIKBody();
    // The goal is the ragdoll pelvis less the offset, (0, 1.2, 0) - (0, 0.2, 0) = (0, 1, 0), which
    // is where the root already is.
    EXPECT_TRUE(VecNear(root->GetPosition(), position, 1e-5f));
    EXPECT_TRUE(SameRotation(root->GetRotation(), Quat{1, 0, 0, 0}, 1e-5f));
}

TEST_F(RagdollMapperTest, AtFullWeightTheRootFollowsThePelvisAndTheHandIsPinned) {
    mapper->RagdollToggle(true);
    EXPECT_TRUE(ik->IsEnabled());
    EXPECT_EQ(ik->PositionWeight(), 1.0f);
    const Quat start = root->GetRotation();
    SwingRagdoll();
    mapper->PostUpdateIKBody();

    // The position uses the ragdoll's whole rotation r, although the root's own rotation stops
    // just short of it.
    const Quat r = ragdollPelvis->GetRotation();
    // The animated pelvis was 0.2 above the root: the root hangs 0.2 "below" the ragdoll's.
    EXPECT_TRUE(
        VecNear(root->GetPosition(), ragdollPelvis->GetPosition() + r * Vec3{0, -0.2f, 0}, 1e-5f));
    // Even at full weight the rotation blends by 0.99. The swing turns the pelvis by about 36
    // degrees, which leaves the root roughly a third of a degree behind.
    EXPECT_TRUE(SameRotation(root->GetRotation(), Platform::Nlerp(start, r, 0.99f), 1e-5f));
    EXPECT_GT(Platform::Angle(root->GetRotation(), r), 0.01f) << "never quite all the way";

    const Transform& hand = *soldier->Find("Ragdoll/HandR");
    EXPECT_TRUE(VecNear(Hand().position, hand.GetPosition(), 1e-6f));
    EXPECT_TRUE(SameRotation(Hand().rotation, hand.GetRotation(), 1e-6f));
    EXPECT_EQ(Hand().positionWeight, 1.0f);
    EXPECT_EQ(Hand().rotationWeight, 1.0f);

    // The left thigh now points from the ragdoll's chest toward its left foot.
    const Transform& thigh = Bone("Pelvis/ThighL");
    // The calf lies straight below the thigh in the thigh's own frame, so this direction shows how
    // the thigh is turned. It has to match in world space even though the root above it has just
    // turned too.
    const Vec3 along =
        Platform::Normalize(Bone("Pelvis/ThighL/CalfL").GetPosition() - thigh.GetPosition());
    const Vec3 ragdollLeg = Platform::Normalize(soldier->Find("Ragdoll/FootL")->GetPosition() -
                                                soldier->Find("Ragdoll/Chest")->GetPosition());
    EXPECT_TRUE(VecNear(along, ragdollLeg, 1e-4f));
}

TEST_F(RagdollMapperTest, AtHalfWeightEveryStepGoesHalfWay) {
    mapper->RagdollToggle(true);
    mapper->SetMasterWeight(0.5f);
    const Vec3 start = root->GetPosition();
    const Quat thighBefore = Bone("Pelvis/ThighL").GetRotation();
    // The ragdoll drifts without turning, so the root keeps its rotation and the thigh's
    // turn is the limb's own.
    ragdollPelvis->SetPosition({0.5f, 1.0f, 0.3f});
    soldier->Find("Ragdoll/FootL")->SetPosition({1.0f, 0.5f, 0.0f});
    mapper->PostUpdateIKBody();

    // The goal is (0.5, 0.8, 0.3) and the root starts at (0, 1, 0), so half way is (0.25, 0.9,
    // 0.15).
    const Vec3 goal = ragdollPelvis->GetPosition() + Vec3{0, -0.2f, 0};
    EXPECT_TRUE(VecNear(root->GetPosition(), (start + goal) * 0.5f, 1e-5f));
    EXPECT_EQ(Hand().positionWeight, 0.5f);
    EXPECT_EQ(Hand().rotationWeight, 0.5f);

    // The full turn from straight down to (1, -1, 0) is 45 degrees, so the thigh should have
    // turned by 22.5.
    const Quat full = Platform::FromToRotation(
        {0, -1, 0}, Vec3{1.0f, 0.5f, 0.0f} - soldier->Find("Ragdoll/Chest")->GetPosition());
    const float turned = Platform::Angle(Bone("Pelvis/ThighL").GetRotation(), thighBefore);
    EXPECT_NEAR(turned, Platform::Angle(full, Quat{1, 0, 0, 0}) * 0.5f, 1e-2f);
}

TEST_F(RagdollMapperTest, AtZeroWeightTheCapturedPoseTracksTheRoot) {
    mapper->RagdollToggle(true);
    mapper->SetMasterWeight(0.0f);
    SwingRagdoll();
    // Moves the root away from the pose it was initialised in, so that the old pose and the
    // current one can be told apart below.
    root->SetPositionAndRotation({3, 1, 3}, Platform::EulerDegrees({0, 90, 0}));
    mapper->PostUpdateIKBody();
    EXPECT_TRUE(VecNear(root->GetPosition(), {3, 1, 3}, 1e-6f)) << "nothing moved";

    // Raised again, the blend starts from the pose the root had.
    mapper->SetMasterWeight(1.0f);
    // The ragdoll has not changed since the last call; only the weight has. The starting pose
    // still counts for one hundredth of the blend, enough for a start from the old, unturned root
    // to fail the comparison.
    mapper->PostUpdateIKBody();
    const Quat r = ragdollPelvis->GetRotation();
    EXPECT_TRUE(SameRotation(root->GetRotation(),
                             Platform::Nlerp(Platform::EulerDegrees({0, 90, 0}), r, 0.99f), 1e-5f));
}

TEST_F(RagdollMapperTest, ALimbHangingAlongTheDownAxisIsNotTurned) {
    mapper->RagdollToggle(true);
    // Move the ragdoll's right foot straight below its chest.
    const Vec3 chest = soldier->Find("Ragdoll/Chest")->GetPosition();
    // The foot starts 0.1 to the side of the chest, which would turn the thigh by between four and
    // five degrees. Straight below, the leg's direction equals the down axis and there is no turn
    // left to make; the pelvis is unmoved, so the root adds none either.
    soldier->Find("Ragdoll/FootR")->SetPosition(chest + Vec3{0, -1.2f, 0});
    const Quat before = Bone("Pelvis/ThighR").GetRotation();
    mapper->PostUpdateIKBody();
    EXPECT_TRUE(SameRotation(Bone("Pelvis/ThighR").GetRotation(), before, 1e-5f));
}

}  // namespace
