/*
 * Blends an animated body toward a ragdoll's current pose by the master weight.
 * InitializeRagdollMapper has to run first, since it stores the offsets between root and pelvis;
 * PostUpdateIKBody then does nothing until RagdollToggle turns the mapping on. In each mapped
 * frame the ragdoll's pelvis gives the root its goal, the right hand becomes an IK goal and the
 * other limbs are turned directly. Parts are looked up afresh every time, and one missing part
 * skips the whole mapping.
 */
#include "squad/RagdollMapper.h"

#include "platform/physics/FixedJoint.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(RagdollMapper, "RagdollMapper");

namespace {

using Platform::Quat;
using Platform::Transform;
using Platform::Vec3;

constexpr Quat Identity{1.0f, 0.0f, 0.0f, 0.0f};
// The root's turn toward the ragdoll stops just short of all the way.
constexpr float MaxRootTurn = 0.99f;

}  // namespace

void RagdollMapper::DeclareFields(Platform::FieldDeclarations<RagdollMapper>& fields) {
    fields.Add("_fullBodyIK", &RagdollMapper::_fullBodyIK).Required();
    fields.Add("_masterWeight", &RagdollMapper::_masterWeight).Range(0.0f, 1.0f);
    fields.Add("_hangingDistanceMultiplier", &RagdollMapper::_hangingDistanceMultiplier)
        .Range(0.0f, 10.0f);
    fields.Add("_target", &RagdollMapper::_target).Required();
    fields.Add("_ragdollPartLeftHand", &RagdollMapper::_ragdollPartLeftHand).Required();
    fields.Add("_ragdollPartRightHand", &RagdollMapper::_ragdollPartRightHand).Required();
    fields.Add("_ragdollPartLeftFoot", &RagdollMapper::_ragdollPartLeftFoot).Required();
    fields.Add("_ragdollPartRightFoot", &RagdollMapper::_ragdollPartRightFoot).Required();
    fields.Add("_ragdollPartPelvis", &RagdollMapper::_ragdollPartPelvis).Required();
    fields.Add("_ragdollPartBody", &RagdollMapper::_ragdollPartBody).Required();
    fields.Add("_ragdollPartHead", &RagdollMapper::_ragdollPartHead).Required();
    // A zero axis would leave RotateLimb with no direction to turn from.
    fields.Add("_pelvisDownAxis", &RagdollMapper::_pelvisDownAxis).NonZero();
}

bool RagdollMapper::ResolveParts(Parts& parts) const {
    parts.fullBodyIK = _fullBodyIK.Get();
    // Without the IK this stays null, so the pelvis test in the result covers the IK as well.
    parts.pelvis = parts.fullBodyIK ? parts.fullBodyIK->Pelvis() : nullptr;
    parts.target = _target.Get();
    parts.leftHand = _ragdollPartLeftHand.Get();
    parts.rightHand = _ragdollPartRightHand.Get();
    parts.leftFoot = _ragdollPartLeftFoot.Get();
    parts.rightFoot = _ragdollPartRightFoot.Get();
    parts.ragdollPelvis = _ragdollPartPelvis.Get();
    parts.body = _ragdollPartBody.Get();
    parts.head = _ragdollPartHead.Get();
    return parts.pelvis && parts.target && parts.leftHand && parts.rightHand && parts.leftFoot &&
           parts.rightFoot && parts.ragdollPelvis && parts.body && parts.head;
}

void RagdollMapper::InitializeRagdollMapper() {
    _currentTransform = &GetTransform();
    Parts parts;
    if (!ResolveParts(parts)) {
        return;  // a part destroyed before the first frame: nothing to map
    }
    Platform::RigidBody& anchor = *parts.target;
    Platform::RigidBody& hand = *parts.rightHand;
    // Joined while the anchor shares the hand's rotation, the joint holds the hand with
    // no turn of its own; turning the anchor back through the physics brings the hand
    // round to the anchor's orientation.
    const Quat anchorRotation = anchor.GetTransform().GetRotation();
    anchor.GetTransform().SetRotation(hand.GetTransform().GetRotation());
    auto& joint = anchor.GetSceneObject().AddComponent<Platform::FixedJoint>();
    joint.SetPreprocessing(false);
    joint.SetConnectedBody(&hand);
    anchor.MoveRotation(anchorRotation);

    const Transform& pelvis = *parts.pelvis;
    // Multiplying the ragdoll pelvis's later rotation by this gives the root's goal rotation.
    // About one shared axis, a pelvis at 30 degrees and a root at 90 store 60; a pelvis later at
    // 50 puts the goal at 110.
    _rootRelativeToPelvis =
        glm::inverse(parts.ragdollPelvis->GetRotation()) * _currentTransform->GetRotation();
    // Kept in the pelvis's own axes so that the offset turns with the pelvis. For an unrotated
    // pelvis 1 above the root it is (0, -1, 0).
    _pelvisToRoot = glm::inverse(pelvis.GetRotation()) *
                    (_currentTransform->GetPosition() - pelvis.GetPosition());
    CaptureRootPose();
    // The IK stays off until RagdollToggle switches it on.
    parts.fullBodyIK->SetEnabled(false);
}

void RagdollMapper::RagdollToggle(bool isTurnOn) {
    _isUpdateIKBody = isTurnOn;
    if (Platform::FullBodyIK* ik = _fullBodyIK.Get()) {
        ik->SetEnabled(isTurnOn);
        ik->SetPositionWeight(isTurnOn ? 1.0f : 0.0f);
    }
    // Taken on either switch, so a later blend starts from where the root stands now and not from
    // an older pose.
    CaptureRootPose();
}

void RagdollMapper::CaptureRootPose() {
    const Transform& root = GetTransform();
    _rootTargetPosition = root.GetPosition();
    _rootTargetRotation = root.GetRotation();
}

void RagdollMapper::PostUpdateIKBody() {
    Parts parts;
    if (!_isUpdateIKBody || !_currentTransform || !ResolveParts(parts)) {
        return;
    }
    if (_masterWeight <= 0.0f) {
        CaptureRootPose();  // the blend starts from the latest pose when the weight rises
        return;
    }
    Platform::FullBodyIKEffector& hand =
        parts.fullBodyIK->GetEffector(Platform::FullBodyIK::Effector::RightHand);
    hand.positionWeight = _masterWeight;
    hand.rotationWeight = _masterWeight;
    // The root swings first because RotateLimbs reads world rotations of the pelvis and limbs,
    // which the root carries along.
    SwingToRagdollPelvis(parts);
    SetIKEffector(parts);
    RotateLimbs(parts);
}

void RagdollMapper::SwingToRagdollPelvis(const Parts& parts) {
    const Transform& ragdollPelvis = *parts.ragdollPelvis;
    const Vec3 p = ragdollPelvis.GetPosition();
    const Quat r = ragdollPelvis.GetRotation();
    // The multiplier scales how far the root sits from the ragdoll's pelvis: 1 keeps the captured
    // distance and 0 puts the root right on the pelvis.
    const Vec3 goalPosition = p + (r * _pelvisToRoot) * _hangingDistanceMultiplier;
    const Quat goalRotation = r * _rootRelativeToPelvis;
    // The weight's setter takes any value, so both shares are capped here: a weight of 1.5 moves
    // the root all the way to its goal but turns it by 0.99. Zero and below were turned away by
    // PostUpdateIKBody.
    const float w = std::clamp(_masterWeight, 0.0f, 1.0f);
    const float wr = std::min(_masterWeight, MaxRootTurn);
    // The blend starts from the captured pose, not the current one, so repeated frames do not
    // creep toward the goal. From 0 to a goal of 2 at weight 0.5, the root stays at 1.
    _currentTransform->SetPositionAndRotation(
        _rootTargetPosition + (goalPosition - _rootTargetPosition) * w,
        Platform::Nlerp(_rootTargetRotation, goalRotation, wr));
}

void RagdollMapper::SetIKEffector(const Parts& parts) const {
    const Transform& hand = parts.rightHand->GetTransform();
    Platform::FullBodyIKEffector& goal =
        parts.fullBodyIK->GetEffector(Platform::FullBodyIK::Effector::RightHand);
    // The goal is the ragdoll hand's full pose; the blending is left to the effector weights set
    // in PostUpdateIKBody.
    goal.position = hand.GetPosition();
    goal.rotation = hand.GetRotation();
}

void RagdollMapper::RotateLimbs(const Parts& parts) const {
    const Platform::FullBodyIK& ik = *parts.fullBodyIK;
    const Vec3 down = parts.pelvis->GetRotation() * _pelvisDownAxis;
    const Vec3 head = parts.head->GetPosition();
    const Vec3 body = parts.body->GetPosition();
    // The arm's direction is measured from the head and the thighs' from the body part. The right
    // arm has no turn here because its hand follows the IK goal. A limb the IK does not supply is
    // skipped.
    if (Transform* arm = ik.LeftUpperArm()) {
        RotateLimb(down, head, parts.leftHand->GetPosition(), *arm);
    }
    if (Transform* thigh = ik.LeftThigh()) {
        RotateLimb(down, body, parts.leftFoot->GetPosition(), *thigh);
    }
    if (Transform* thigh = ik.RightThigh()) {
        RotateLimb(down, body, parts.rightFoot->GetPosition(), *thigh);
    }
}

void RagdollMapper::RotateLimb(Vec3 direction, Vec3 referencePosition, Vec3 ragdollLimbPosition,
                               Transform& iKLimb) const {
    // This is the turn from the pelvis's down to the line from the reference to the ragdoll's
    // limb. With down at (0, -1, 0) and a limb 1 aside and 1 below, it is 45 degrees, or 22.5 at
    // weight 0.5.
    const Quat turn = Platform::FromToRotation(direction, ragdollLimbPosition - referencePosition);
    // At full weight, the usual case, the blend is the turn itself.
    const Quat weighted =
        _masterWeight >= 1.0f ? turn : Platform::Nlerp(Identity, turn, _masterWeight);
    // Multiplied on the left, the turn acts in world axes, as its two directions do, and adds to
    // the limb's present pose instead of replacing it.
    iKLimb.SetRotation(weighted * iKLimb.GetRotation());
}

}  // namespace Skyhoist
