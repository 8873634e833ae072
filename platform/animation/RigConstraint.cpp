/*
 * Links a constraint to the rig found through its parents while enabled and passes bone changes on
 * to it; with no rig found, these steps do nothing.
 */
#include "platform/animation/RigConstraint.h"

#include "platform/animation/Rig.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

void RigConstraint::SetWeight(float weight) { _weight = Clamp01(weight); }

void RigConstraint::OnEnable() {
    if (Rig* rig = GetSceneObject().GetComponentInParent<Rig>()) {
        AttachTo(*rig);
    }
}

void RigConstraint::OnDisable() {
    if (Rig* rig = _rig.Get()) {
        rig->Leave(*this);
    }
    _rig = nullptr;
}

void RigConstraint::AttachTo(Rig& rig) {
    // Set before Join, so OwningRig already answers while the rig takes the constraint in.
    _rig = &rig;
    rig.Join(*this);
}

void RigConstraint::BonesChanged() const {
    if (const Rig* rig = _rig.Get()) {
        rig->ConstraintBonesChanged();
    }
}

}  // namespace Platform
