/*
 * Bends a three-bone limb toward a target in two independent parts. The reach takes the joints'
 * world positions, lets TwoBoneIK work out and apply the full answer, then blends the root and mid
 * back by weight. The turn then rotates the tip toward the target's rotation.
 */
#include "platform/animation/TwoBoneIKConstraint.h"
#include "platform/animation/IKBlend.h"

#include "platform/animation/TwoBoneIK.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(TwoBoneIKConstraint, "TwoBoneIKConstraint");

void TwoBoneIKConstraint::DeclareFields(FieldDeclarations<TwoBoneIKConstraint>& fields) {
    fields.Add<float>("_weight", &TwoBoneIKConstraint::_weight).Range(0.0f, 1.0f);
    fields.Add("_root", &TwoBoneIKConstraint::_root).Required();
    fields.Add("_mid", &TwoBoneIKConstraint::_mid).Required();
    fields.Add("_tip", &TwoBoneIKConstraint::_tip).Required();
    fields.Add("_target", &TwoBoneIKConstraint::_target).Required();
    fields.Add("_hint", &TwoBoneIKConstraint::_hint);
    fields.Add("_targetPositionWeight", &TwoBoneIKConstraint::_targetPositionWeight)
        .Range(0.0f, 1.0f);
    fields.Add("_targetRotationWeight", &TwoBoneIKConstraint::_targetRotationWeight)
        .Range(0.0f, 1.0f);
}

void TwoBoneIKConstraint::SetBones(Transform* root, Transform* mid, Transform* tip) {
    _root = root;
    _mid = mid;
    _tip = tip;
    BonesChanged();
}

void TwoBoneIKConstraint::SetTargetWeights(float position, float rotation) {
    _targetPositionWeight = Clamp01(position);
    _targetRotationWeight = Clamp01(rotation);
}

// Links are pushed as they stand, so an unset bone arrives in `out` as null.
void TwoBoneIKConstraint::CollectBones(std::vector<Transform*>& out) const {
    out.push_back(_root.Get());
    out.push_back(_mid.Get());
    out.push_back(_tip.Get());
}

void TwoBoneIKConstraint::Solve(float weight) {
    Transform* root = _root.Get();
    Transform* mid = _mid.Get();
    Transform* tip = _tip.Get();
    const Transform* target = _target.Get();
    if (!root || !mid || !tip || !target) {
        return;
    }
    // Weights multiply: a `weight` of 0.5 with a position weight of 0.5 goes 0.25 of the way.
    const float reachWeight = weight * Clamp01(_targetPositionWeight);
    if (reachWeight > 0.0f) {
        // Read before Apply overwrites both. They are local rotations, so blending the mid does
        // not count the root's turn a second time.
        const Quat rootBefore = root->GetLocalRotation();
        const Quat midBefore = mid->GetLocalRotation();
        const TwoBoneIKJoints now{root->GetPosition(), mid->GetPosition(), tip->GetPosition()};
        const Transform* hint = _hint.Get();
        // Neither bend has to be square to the target line, since TwoBoneIK::Solve squares it. A
        // straight limb without a hint gives zero here, which leaves the choice of side to that
        // method.
        const Vec3 bend = hint ? hint->GetPosition() - now.root
                               : TwoBoneIK::BendOf(now.root, now.mid, now.tip, {});
        TwoBoneIK::Apply(*root, *mid, now,
                         TwoBoneIK::Solve(now.root, now.mid, now.tip, target->GetPosition(), bend));
        if (reachWeight < 1.0f) {
            root->SetLocalRotation(Slerp(rootBefore, root->GetLocalRotation(), reachWeight));
            mid->SetLocalRotation(Slerp(midBefore, mid->GetLocalRotation(), reachWeight));
        }
    }
    // The tip's rotation is read after the reach, which may have carried it along. With a position
    // weight of 0 this part still runs, so the tip can turn while the limb stays put.
    const float turnWeight = weight * Clamp01(_targetRotationWeight);
    if (turnWeight > 0.0f) {
        tip->SetRotation(BlendRotation(tip->GetRotation(), target->GetRotation(), turnWeight));
    }
}

}  // namespace Platform
