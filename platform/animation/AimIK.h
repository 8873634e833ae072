#pragma once

#include "platform/animation/IKSolver.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Ref.h"

#include <span>
#include <vector>

namespace Platform {

// Turns a chain of bones (spine, chest, neck…) so that an aiming transform below them
// points its axis at a target. Each pass turns every bone, root first, by its own weight
// of the turn that would aim it; passes stop once the aim is within the tolerance. The
// solver's weight then blends each bone's local rotation from where it started, so 0.5
// makes about half the turn and 0 changes nothing.
//
// The target is the `_target` transform's position when one is set, else the position
// set from code.
class AimIK : public IKSolver {
public:
    Transform* AimTransform() const { return _aimTransform.Get(); }
    void SetAimTransform(Transform* aim) { _aimTransform = aim; }
    // A local axis of the aim transform.
    void SetAxis(Vec3 axis) { _axis = axis; }
    Vec3 TargetPosition() const { return _targetPosition; }
    void SetTargetPosition(Vec3 position) { _targetPosition = position; }
    Transform* Target() const { return _target.Get(); }
    void SetTarget(Transform* target) { _target = target; }
    float Weight() const { return _weight; }
    // Clamped to 0 to 1.
    void SetWeight(float weight) { _weight = Clamp01(weight); }
    // The chain, root first, with a weight (0 to 1) for each bone.
    void SetBones(std::span<Transform* const> bones, std::span<const float> weights);

    // Degrees between the aim axis and the line from the aim transform to the target.
    float AimError() const;

    Stage SolveStage() const override { return Stage::Aim; }
    void Solve() override;
    void CollectBones(std::vector<Transform*>& out) const override;

    static void DeclareFields(FieldDeclarations<AimIK>& fields);

private:
    Vec3 CurrentTarget() const;
    float AimErrorAt(const Transform& aim, Vec3 target) const;
    void TurnBone(Transform& bone, const Transform& aim, Vec3 target, float weight) const;
    float BoneWeight(std::size_t index) const;

    std::vector<Ref<Transform>> _bones;
    std::vector<float> _boneWeights;
    Ref<Transform> _aimTransform;
    Vec3 _axis{0.0f, 0.0f, 1.0f};
    Ref<Transform> _target;
    Vec3 _targetPosition{0.0f};
    float _weight = 1.0f;
    int _iterations = 4;
    float _tolerance = 0.1f;
    std::vector<Quat> _startRotations;  // one per bone, reused every solve
};

}  // namespace Platform
