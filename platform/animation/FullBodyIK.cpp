/*
 * Connects the solver's bones and effectors to the outside. A bone is one member reference reached
 * two ways, by field name through DeclareFields and by enum through BoneFields, so both see the
 * same value. Effectors are array slots indexed by their enum and handed out by reference for
 * callers to write goals into.
 */
#include "platform/animation/FullBodyIK.h"

#include "platform/scene/SceneObject.h"

#include <cassert>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(FullBodyIK, "FullBodyIK");

// Entries must stand in the order of the Bone enum, since a bone's value is its index here:
// LeftHand is 5, and entry 5 is _leftHand.
const std::array<Ref<Transform> FullBodyIK::*, FullBodyIK::BoneCount> FullBodyIK::BoneFields = {
    &FullBodyIK::_pelvis,        &FullBodyIK::_spine,        &FullBodyIK::_head,
    &FullBodyIK::_leftUpperArm,  &FullBodyIK::_leftForearm,  &FullBodyIK::_leftHand,
    &FullBodyIK::_rightUpperArm, &FullBodyIK::_rightForearm, &FullBodyIK::_rightHand,
    &FullBodyIK::_leftThigh,     &FullBodyIK::_leftCalf,     &FullBodyIK::_leftFoot,
    &FullBodyIK::_rightThigh,    &FullBodyIK::_rightCalf,    &FullBodyIK::_rightFoot,
};

void FullBodyIK::DeclareFields(FieldDeclarations<FullBodyIK>& fields) {
    fields.Add("_positionWeight", &FullBodyIK::_positionWeight).Range(0.0f, 1.0f);
    fields.Add("_bodyPull", &FullBodyIK::_bodyPull).Range(0.0f, 1.0f);
    fields.Add("_maxBodyPull", &FullBodyIK::_maxBodyPull).Range(0.0f, 10.0f);
    fields.Add("_maxChestLean", &FullBodyIK::_maxChestLean).Range(0.0f, 90.0f);
    fields.Add("_pelvis", &FullBodyIK::_pelvis).Required();
    fields.Add("_spine", &FullBodyIK::_spine).Required();
    // The one bone not marked Required, so code using it must cope with its absence.
    fields.Add("_head", &FullBodyIK::_head);
    fields.Add("_leftUpperArm", &FullBodyIK::_leftUpperArm).Required();
    fields.Add("_leftForearm", &FullBodyIK::_leftForearm).Required();
    fields.Add("_leftHand", &FullBodyIK::_leftHand).Required();
    fields.Add("_rightUpperArm", &FullBodyIK::_rightUpperArm).Required();
    fields.Add("_rightForearm", &FullBodyIK::_rightForearm).Required();
    fields.Add("_rightHand", &FullBodyIK::_rightHand).Required();
    fields.Add("_leftThigh", &FullBodyIK::_leftThigh).Required();
    fields.Add("_leftCalf", &FullBodyIK::_leftCalf).Required();
    fields.Add("_leftFoot", &FullBodyIK::_leftFoot).Required();
    fields.Add("_rightThigh", &FullBodyIK::_rightThigh).Required();
    fields.Add("_rightCalf", &FullBodyIK::_rightCalf).Required();
    fields.Add("_rightFoot", &FullBodyIK::_rightFoot).Required();
}

FullBodyIKEffector& FullBodyIK::GetEffector(Effector effector) {
    const auto index = static_cast<std::size_t>(effector);
    assert(index < _effectors.size() && "GetEffector: not a FullBodyIK::Effector");
    // A reference must refer to something, so where asserts are compiled out an index past the
    // end, such as 12, yields the last effector, RightFoot.
    return _effectors[std::min(index, _effectors.size() - 1)];
}

const FullBodyIKEffector& FullBodyIK::GetEffector(Effector effector) const {
    // The other overload only selects an element and writes nothing, so casting const away changes
    // no state.
    return const_cast<FullBodyIK&>(*this).GetEffector(effector);
}

void FullBodyIK::SetBone(Bone bone, Transform* transform) {
    const auto index = static_cast<std::size_t>(bone);
    assert(index < BoneFields.size() && "SetBone: not a FullBodyIK::Bone");
    // Unlike GetEffector, a bad index is dropped here rather than clamped, so it cannot overwrite
    // another bone.
    if (index < BoneFields.size()) {
        this->*BoneFields[index] = transform;
        BonesChanged();
    }
}

// Appends one entry per slot in Bone order without clearing `out`. Nulls are not filtered, so
// callers must expect them.
void FullBodyIK::CollectBones(std::vector<Transform*>& out) const {
    for (const auto field : BoneFields) {
        out.push_back((this->*field).Get());
    }
}

Quat FullBodyIK::GoalRotation(Effector effector) const {
    // Callers write the rotation freely, so its length may have drifted from 1; (2, 0, 0, 0) comes
    // back as (1, 0, 0, 0).
    return glm::normalize(GetEffector(effector).rotation);
}

}  // namespace Platform
