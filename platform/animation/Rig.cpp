/*
 * Runs a group of constraints as one solver, scaling each by the rig's weight. Constraints join
 * and leave as they are enabled and disabled, and each change to the list makes the solve system
 * read the bones again. Solve goes through them in joining order, so a later constraint starts
 * from the pose the earlier ones left.
 */
#include "platform/animation/Rig.h"

#include "platform/animation/RigConstraint.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(Rig, "Rig");

void Rig::DeclareFields(FieldDeclarations<Rig>& fields) {
    fields.Add("_weight", &Rig::_weight).Range(0.0f, 1.0f);
}

void Rig::SetWeight(float weight) { _weight = Clamp01(weight); }

void Rig::OnEnable() {
    IKSolver::OnEnable();
    // Constraints enabled before this rig was (or was added) could not find it then.
    std::vector<RigConstraint*> found;
    GetSceneObject().GetComponentsInChildren(found);
    for (RigConstraint* constraint : found) {
        // The search also finds constraints below a nested rig; their nearest rig is that one, so
        // they are passed over here.
        if (constraint->IsActiveAndEnabled() &&
            constraint->GetSceneObject().GetComponentInParent<Rig>() == this) {
            constraint->AttachTo(*this);
        }
    }
}

void Rig::Join(RigConstraint& constraint) {
    if (std::find(_constraints.begin(), _constraints.end(), &constraint) == _constraints.end()) {
        _constraints.push_back(&constraint);
        BonesChanged();
    }
}

void Rig::Leave(RigConstraint& constraint) {
    if (std::erase(_constraints, &constraint) > 0) {
        BonesChanged();
    }
}

void Rig::Solve() {
    const float weight = Clamp01(_weight);
    if (weight <= 0.0f) {
        return;
    }
    for (RigConstraint* constraint : _constraints) {
        // Weights multiply: a rig at 0.5 and a constraint at 0.5 solve at 0.25. At 0 the
        // constraint is not run.
        const float combined = weight * Clamp01(constraint->Weight());
        if (combined > 0.0f) {
            constraint->Solve(combined);
        }
    }
}

void Rig::CollectBones(std::vector<Transform*>& out) const {
    for (const RigConstraint* constraint : _constraints) {
        constraint->CollectBones(out);
    }
}

}  // namespace Platform
