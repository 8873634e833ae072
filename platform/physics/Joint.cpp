/*
 * Connects joints to their scene's PhysicsWorld and holds the settings of the hinge, fixed and
 * cone-twist kinds. A joint is added to the world when enabled and removed when disabled. Setters
 * that shape the constraint write their fields and then call Rebuild, which takes an active joint
 * out and adds it again. The live Bullet constraint and its two pivots sit in JointState, which
 * IsHolding and AnchorError read.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/BulletBridge.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(HingeJoint, "HingeJoint");
SKYHOIST_REGISTER_COMPONENT(FixedJoint, "FixedJoint");
SKYHOIST_REGISTER_COMPONENT(ConeTwistJoint, "ConeTwistJoint");

namespace {

// Called only from an assert, hence maybe_unused for builds that drop it. NaN fails both
// comparisons and so counts as no limit.
[[maybe_unused]] bool IsLimit(float degrees) { return degrees >= 0.0f && degrees <= 180.0f; }

// Kept in range in builds without asserts; NaN becomes 0.
float ClampLimit(float degrees) { return degrees > 0.0f ? std::min(degrees, 180.0f) : 0.0f; }

}  // namespace

Joint::Joint() : _state(std::make_unique<JointState>()) {}

// Needs the complete JointState, and the constraint type it owns, so it cannot be defaulted where
// JointState is only forward-declared.
Joint::~Joint() = default;

void Joint::OnEnable() {
    _world = &PhysicsWorld::Of(GetScene());
    _world->AddJoint(*this);
}

void Joint::OnDisable() { _world->RemoveJoint(*this); }

// Limits count from the pose in which a joint takes hold, so changing a setting in mid-swing can
// shift their zero to the current pose. An inactive joint just keeps the new fields until it is
// next enabled.
void Joint::Rebuild() {
    if (IsActiveAndEnabled()) {
        _world->RemoveJoint(*this);
        _world->AddJoint(*this);
    }
}

void Joint::SetConnectedBody(RigidBody* body) {
    _connectedBody = body;
    Rebuild();
}

// Tells whether a constraint exists, which is a different question from whether the component is
// enabled.
bool Joint::IsHolding() const { return _state->constraint != nullptr; }

// Carries each body's own pivot into world space and measures the gap. The two points coincide in
// a perfectly held joint; if they land at heights 1 and 1.5 on the same vertical, the error is
// 0.5. No constraint also reads as 0, so ask IsHolding to tell the two cases apart.
float Joint::AnchorError() const {
    const btTypedConstraint* constraint = _state->constraint.get();
    if (!constraint) {
        return 0.0f;
    }
    const btVector3 onA = constraint->getRigidBodyA().getWorldTransform() * _state->pivotInA;
    const btVector3 onB = constraint->getRigidBodyB().getWorldTransform() * _state->pivotInB;
    return onA.distance(onB);
}

void HingeJoint::DeclareFields(FieldDeclarations<HingeJoint>& fields) {
    fields.Add<Ref<RigidBody>>("_connectedBody", &HingeJoint::_connectedBody);
    // The axis is normalised, and its length must not overflow on the way.
    fields.Add("_anchor", &HingeJoint::_anchor).Range(-10000.0f, 10000.0f);
    fields.Add("_axis", &HingeJoint::_axis).Range(-10000.0f, 10000.0f).NonZero();
    fields.Add("_useLimits", &HingeJoint::_useLimits);
    // Ordered asks of loaded data what SetLimits asserts of its callers: low not above high.
    fields.Add("_limits", &HingeJoint::_limits).Range(-180.0f, 180.0f).Ordered();
}

void HingeJoint::SetAnchorAndAxis(Vec3 anchor, Vec3 axis) {
    _anchor = anchor;
    _axis = axis;
    Rebuild();
}

void HingeJoint::SetLimits(bool useLimits, Vec2 limits) {
    assert(limits.x <= limits.y && "a hinge's low limit must not be above its high one");
    _useLimits = useLimits;
    // Clamping both ends to the same range cannot swap them, so an ordered pair stays ordered:
    // (-200, 90) becomes (-180, 90).
    _limits = {std::clamp(limits.x, -180.0f, 180.0f), std::clamp(limits.y, -180.0f, 180.0f)};
    Rebuild();
}

void FixedJoint::DeclareFields(FieldDeclarations<FixedJoint>& fields) {
    fields.Add<Ref<RigidBody>>("_connectedBody", &FixedJoint::_connectedBody);
    fields.Add("_preprocessing", &FixedJoint::_preprocessing);
}

void ConeTwistJoint::DeclareFields(FieldDeclarations<ConeTwistJoint>& fields) {
    fields.Add<Ref<RigidBody>>("_connectedBody", &ConeTwistJoint::_connectedBody);
    fields.Add("_anchor", &ConeTwistJoint::_anchor).Range(-10000.0f, 10000.0f);
    fields.Add("_axis", &ConeTwistJoint::_axis).Range(-10000.0f, 10000.0f).NonZero();
    fields.Add("_swingLimit1", &ConeTwistJoint::_swingLimit1).Range(0.0f, 180.0f);
    fields.Add("_swingLimit2", &ConeTwistJoint::_swingLimit2).Range(0.0f, 180.0f);
    fields.Add("_twistLimit", &ConeTwistJoint::_twistLimit).Range(0.0f, 180.0f);
    fields.Add("_softness", &ConeTwistJoint::_softness).Range(0.0f, 1.0f);
    fields.Add("_biasFactor", &ConeTwistJoint::_biasFactor).Range(0.0f, 1.0f);
    fields.Add("_relaxationFactor", &ConeTwistJoint::_relaxationFactor).Range(0.0f, 1.0f);
}

void ConeTwistJoint::SetAnchorAndAxis(Vec3 anchor, Vec3 axis) {
    // The same threshold below which Normalize returns a zero vector, which would leave the twist
    // without an axis.
    assert(glm::length(axis) >= MinNormalizeLength && "a cone-twist axis needs a direction");
    _anchor = anchor;
    _axis = axis;
    Rebuild();
}

void ConeTwistJoint::SetLimits(float swing1, float swing2, float twist) {
    assert(IsLimit(swing1) && IsLimit(swing2) && IsLimit(twist) &&
           "cone-twist limits are degrees from 0 to 180");
    // Where asserts are off, 200 is stored as 180 and -5 as 0. All three limits are written before
    // the single Rebuild, so the joint is never re-added with a mix of old and new values.
    _swingLimit1 = ClampLimit(swing1);
    _swingLimit2 = ClampLimit(swing2);
    _twistLimit = ClampLimit(twist);
    Rebuild();
}

}  // namespace Platform
