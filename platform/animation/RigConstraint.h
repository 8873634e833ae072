#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace Platform {

class Rig;

// One constraint of a rig (see Rig): it bends its bones when the rig solves, blended by
// the rig's weight times its own. A constraint with no rig above it does nothing.
class RigConstraint : public Component {
public:
    float Weight() const { return _weight; }
    // Clamped to 0 to 1.
    void SetWeight(float weight);

    // Moves the bones `weight` of the way from their pose to the constrained one; weight is
    // the rig's times this constraint's, above 0 and at most 1.
    virtual void Solve(float weight) = 0;
    // Every bone Solve may write.
    virtual void CollectBones(std::vector<Transform*>& out) const = 0;

    Rig* OwningRig() const { return _rig.Get(); }
    // For Rig: a rig enabled after this constraint claims it.
    void AttachTo(Rig& rig);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // After a bone link changed, so the solve system reads the bones again.
    void BonesChanged() const;

    float _weight = 1.0f;

private:
    Ref<Rig> _rig;
};

}  // namespace Platform
