#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/physics/Joint.h"

namespace Platform {

// A ball socket at `anchor` with limits on how far the body may swing and
// twist, for a ragdoll's shoulders, hips and neck. `axis` (in this object's
// space, like `anchor`) is the twist axis, usually along the limb; the pose
// the two bodies have when it takes hold is the middle of every limit, so
// parts are spawned in a pose that already suits the joint.
//
// The swing limits bound the axis tilting away from where it started: the
// first toward the object's up, the second sideways to that. Where the axis
// lies within 45 degrees of up or down, forward takes the place of up. Limits
// are in degrees, each to either side; 0 locks that turn, and the solver
// closes a cone whose swing limits are both under about 3 degrees altogether.
//
// Softness, bias and relaxation shape how the limits push back: below
// `softness` of a limit the body turns freely, `biasFactor` is how hard a
// limit already passed is corrected, and a lower `relaxationFactor` lets
// speed carry further past a limit.
class ConeTwistJoint : public Joint {
public:
    Kind GetKind() const override { return Kind::ConeTwist; }
    Vec3 Anchor() const { return _anchor; }
    Vec3 Axis() const { return _axis; }
    float SwingLimit1() const { return _swingLimit1; }
    float SwingLimit2() const { return _swingLimit2; }
    float TwistLimit() const { return _twistLimit; }
    float Softness() const { return _softness; }
    float BiasFactor() const { return _biasFactor; }
    float RelaxationFactor() const { return _relaxationFactor; }

    // `axis` must not be zero.
    void SetAnchorAndAxis(Vec3 anchor, Vec3 axis);
    // Degrees, each from 0 to 180.
    void SetLimits(float swing1, float swing2, float twist);

    static void DeclareFields(FieldDeclarations<ConeTwistJoint>& fields);

private:
    Vec3 _anchor{0.0f};
    Vec3 _axis{0.0f, 1.0f, 0.0f};  // along the capsules ragdolls are made of
    float _swingLimit1 = 45.0f;
    float _swingLimit2 = 45.0f;
    float _twistLimit = 20.0f;
    float _softness = 1.0f;
    float _biasFactor = 0.3f;
    float _relaxationFactor = 1.0f;
};

}  // namespace Platform
