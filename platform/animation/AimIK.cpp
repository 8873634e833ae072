#include "platform/animation/AimIK.h"

#include "platform/scene/SceneObject.h"

#include <cmath>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(AimIK, "AimIK");

void AimIK::DeclareFields(FieldDeclarations<AimIK>& fields) {
    fields.Add("_bones", &AimIK::_bones);
    fields.Add("_boneWeights", &AimIK::_boneWeights).Range(0.0f, 1.0f).SameLengthAs("_bones");
    fields.Add("_aimTransform", &AimIK::_aimTransform).Required();
    fields.Add("_axis", &AimIK::_axis).Range(-1.0f, 1.0f).NonZero();
    fields.Add("_target", &AimIK::_target);
    fields.Add("_targetPosition", &AimIK::_targetPosition).Range(-100000.0f, 100000.0f);
    fields.Add("_weight", &AimIK::_weight).Range(0.0f, 1.0f);
    fields.Add("_iterations", &AimIK::_iterations).Range(1.0f, 20.0f);
    fields.Add("_tolerance", &AimIK::_tolerance).Range(0.0f, 180.0f);
}

void AimIK::SetBones(std::span<Transform* const> bones, std::span<const float> weights) {
    _bones.assign(bones.begin(), bones.end());
    _boneWeights.assign(weights.begin(), weights.end());
    BonesChanged();
}

void AimIK::CollectBones(std::vector<Transform*>& out) const {
    for (const Ref<Transform>& bone : _bones) {
        out.push_back(bone.Get());
    }
}

float AimIK::BoneWeight(std::size_t index) const {
    // Data keeps one weight per bone; code may give fewer, and the rest count in full.
    return index < _boneWeights.size() ? Clamp01(_boneWeights[index]) : 1.0f;
}

Vec3 AimIK::CurrentTarget() const {
    const Transform* target = _target.Get();
    return target ? target->GetPosition() : _targetPosition;
}

float AimIK::AimErrorAt(const Transform& aim, Vec3 target) const {
    const Vec3 direction = Normalize(aim.GetRotation() * _axis);
    const Vec3 wanted = Normalize(target - aim.GetPosition());
    if (direction == Vec3{} || wanted == Vec3{}) {
        return 0.0f;  // a target on the aim transform is aimed at from any side
    }
    return std::acos(std::clamp(glm::dot(direction, wanted), -1.0f, 1.0f)) * Rad2Deg;
}

float AimIK::AimError() const {
    const Transform* aim = _aimTransform.Get();
    return aim ? AimErrorAt(*aim, CurrentTarget()) : 0.0f;
}

// Swings the bone about its own position so the point the aim would reach at the target's
// distance moves onto the target: exact for an aim transform on the bone itself, and
// closer every pass for one further along the chain.
void AimIK::TurnBone(Transform& bone, const Transform& aim, Vec3 target, float weight) const {
    const Vec3 origin = aim.GetPosition();
    const Vec3 direction = Normalize(aim.GetRotation() * _axis);
    const Vec3 reached = origin + direction * glm::length(target - origin);
    const Vec3 pivot = bone.GetPosition();
    Quat turn = FromToRotation(reached - pivot, target - pivot);
    if (weight < 1.0f) {
        turn = Slerp(Quat{}, turn, weight);
    }
    bone.SetRotation(turn * bone.GetRotation());
}

void AimIK::Solve() {
    const float weight = Clamp01(_weight);
    const Transform* aim = _aimTransform.Get();
    const Vec3 target = CurrentTarget();
    // A target too far for a float's square (1e19 m and more) gives no direction.
    if (weight <= 0.0f || !aim || _bones.empty() ||
        !std::isfinite(glm::length(target - aim->GetPosition())) || Normalize(_axis) == Vec3{}) {
        return;
    }
    _startRotations.resize(_bones.size());  // allocates only when the chain grows
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        const Transform* bone = _bones[i].Get();
        _startRotations[i] = bone ? bone->GetLocalRotation() : Quat{};
    }
    const float tolerance = std::max(_tolerance, 0.0f);
    for (int pass = 0; pass < std::max(_iterations, 1); ++pass) {
        if (AimErrorAt(*aim, target) <= tolerance) {
            break;
        }
        for (std::size_t i = 0; i < _bones.size(); ++i) {
            Transform* bone = _bones[i].Get();
            if (bone && BoneWeight(i) > 0.0f) {
                TurnBone(*bone, *aim, target, BoneWeight(i));
            }
        }
    }
    if (weight < 1.0f) {
        for (std::size_t i = 0; i < _bones.size(); ++i) {
            if (Transform* bone = _bones[i].Get()) {
                bone->SetLocalRotation(Slerp(_startRotations[i], bone->GetLocalRotation(), weight));
            }
        }
    }
}

}  // namespace Platform
