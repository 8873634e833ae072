#pragma once

#include "platform/animation/RigConstraint.h"
#include "platform/fields/ComponentType.h"

#include <vector>

namespace Platform {

// A limb of three bones (root, mid, tip) that reaches for a target transform, bending
// toward a hint transform (without one, toward its animated bend). The answer is the
// analytic one (TwoBoneIK): exact when the target is in reach, straight toward it when not.
// At weight w the root's and mid's rotations go w of the way (times the target's position
// weight); the tip takes the target's rotation by the rotation weight, 0 unless set.
class TwoBoneIKConstraint : public RigConstraint {
public:
    Transform* Root() const { return _root.Get(); }
    Transform* Mid() const { return _mid.Get(); }
    Transform* Tip() const { return _tip.Get(); }
    void SetBones(Transform* root, Transform* mid, Transform* tip);
    void SetTarget(Transform* target) { _target = target; }
    void SetHint(Transform* hint) { _hint = hint; }
    // Each clamped to 0 to 1.
    void SetTargetWeights(float position, float rotation);

    void Solve(float weight) override;
    void CollectBones(std::vector<Transform*>& out) const override;

    static void DeclareFields(FieldDeclarations<TwoBoneIKConstraint>& fields);

private:
    Ref<Transform> _root;
    Ref<Transform> _mid;
    Ref<Transform> _tip;
    Ref<Transform> _target;
    Ref<Transform> _hint;
    float _targetPositionWeight = 1.0f;
    float _targetRotationWeight = 0.0f;
};

}  // namespace Platform
