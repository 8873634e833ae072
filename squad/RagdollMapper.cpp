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
    fields.Add("_pelvisDownAxis", &RagdollMapper::_pelvisDownAxis).NonZero();
}

bool RagdollMapper::HasParts() const {
    return _fullBodyIK.Get() && _fullBodyIK.Get()->Pelvis() && _target.Get() &&
           _ragdollPartLeftHand.Get() && _ragdollPartRightHand.Get() &&
           _ragdollPartLeftFoot.Get() && _ragdollPartRightFoot.Get() && _ragdollPartPelvis.Get() &&
           _ragdollPartBody.Get() && _ragdollPartHead.Get();
}

void RagdollMapper::InitializeRagdollMapper() {
    _currentTransform = &GetTransform();
    if (!HasParts()) {
        return;  // a part destroyed before the first frame: nothing to map
    }
    Platform::RigidBody& anchor = *_target.Get();
    Platform::RigidBody& hand = *_ragdollPartRightHand.Get();
    // Joined while the anchor shares the hand's rotation, the joint holds the hand with
    // no turn of its own; turning the anchor back through the physics brings the hand
    // round to the anchor's orientation.
    const Quat anchorRotation = anchor.GetTransform().GetRotation();
    anchor.GetTransform().SetRotation(hand.GetTransform().GetRotation());
    auto& joint = anchor.GetSceneObject().AddComponent<Platform::FixedJoint>();
    joint.SetPreprocessing(false);
    joint.SetConnectedBody(&hand);
    anchor.MoveRotation(anchorRotation);

    const Transform& pelvis = *_fullBodyIK.Get()->Pelvis();
    _rootRelativeToPelvis =
        glm::inverse(_ragdollPartPelvis.Get()->GetRotation()) * _currentTransform->GetRotation();
    _pelvisToRoot = glm::inverse(pelvis.GetRotation()) *
                    (_currentTransform->GetPosition() - pelvis.GetPosition());
    CaptureRootPose();
    _fullBodyIK.Get()->SetEnabled(false);
}

void RagdollMapper::RagdollToggle(bool isTurnOn) {
    _isUpdateIKBody = isTurnOn;
    if (Platform::FullBodyIK* ik = _fullBodyIK.Get()) {
        ik->SetEnabled(isTurnOn);
        ik->SetPositionWeight(isTurnOn ? 1.0f : 0.0f);
    }
    CaptureRootPose();
}

void RagdollMapper::CaptureRootPose() {
    const Transform& root = GetTransform();
    _rootTargetPosition = root.GetPosition();
    _rootTargetRotation = root.GetRotation();
}

void RagdollMapper::PostUpdateIKBody() {
    if (!_isUpdateIKBody || !_currentTransform || !HasParts()) {
        return;
    }
    if (_masterWeight <= 0.0f) {
        CaptureRootPose();  // the blend starts from the latest pose when the weight rises
        return;
    }
    Platform::FullBodyIKEffector& hand =
        _fullBodyIK.Get()->GetEffector(Platform::FullBodyIK::Effector::RightHand);
    hand.positionWeight = _masterWeight;
    hand.rotationWeight = _masterWeight;
    SwingToRagdollPelvis();
    SetIKEffector();
    RotateLimbs();
}

void RagdollMapper::SwingToRagdollPelvis() {
    const Transform& ragdollPelvis = *_ragdollPartPelvis.Get();
    const Vec3 p = ragdollPelvis.GetPosition();
    const Quat r = ragdollPelvis.GetRotation();
    const Vec3 goalPosition = p + (r * _pelvisToRoot) * _hangingDistanceMultiplier;
    const Quat goalRotation = r * _rootRelativeToPelvis;
    const float w = std::clamp(_masterWeight, 0.0f, 1.0f);
    const float wr = std::min(_masterWeight, MaxRootTurn);
    _currentTransform->SetPositionAndRotation(
        _rootTargetPosition + (goalPosition - _rootTargetPosition) * w,
        Platform::Nlerp(_rootTargetRotation, goalRotation, wr));
}

void RagdollMapper::SetIKEffector() {
    const Transform& hand = _ragdollPartRightHand.Get()->GetTransform();
    Platform::FullBodyIKEffector& goal =
        _fullBodyIK.Get()->GetEffector(Platform::FullBodyIK::Effector::RightHand);
    goal.position = hand.GetPosition();
    goal.rotation = hand.GetRotation();
}

void RagdollMapper::RotateLimbs() {
    Platform::FullBodyIK& ik = *_fullBodyIK.Get();
    const Vec3 down = ik.Pelvis()->GetRotation() * _pelvisDownAxis;
    const Vec3 head = _ragdollPartHead.Get()->GetPosition();
    const Vec3 body = _ragdollPartBody.Get()->GetPosition();
    if (Transform* arm = ik.LeftUpperArm()) {
        RotateLimb(down, head, _ragdollPartLeftHand.Get()->GetPosition(), *arm);
    }
    if (Transform* thigh = ik.LeftThigh()) {
        RotateLimb(down, body, _ragdollPartLeftFoot.Get()->GetPosition(), *thigh);
    }
    if (Transform* thigh = ik.RightThigh()) {
        RotateLimb(down, body, _ragdollPartRightFoot.Get()->GetPosition(), *thigh);
    }
}

void RagdollMapper::RotateLimb(Vec3 direction, Vec3 referencePosition, Vec3 ragdollLimbPosition,
                               Transform& iKLimb) const {
    const Quat turn = Platform::FromToRotation(direction, ragdollLimbPosition - referencePosition);
    const Quat weighted = Platform::Nlerp(Identity, turn, _masterWeight);
    iKLimb.SetRotation(weighted * iKLimb.GetRotation());
}

}  // namespace Skyhoist
