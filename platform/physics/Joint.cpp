#include "platform/physics/Joint.h"

#include "platform/physics/BulletBridge.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(HingeJoint, "HingeJoint");
SKYHOIST_REGISTER_COMPONENT(FixedJoint, "FixedJoint");

Joint::Joint() : _state(std::make_unique<JointState>()) {}

Joint::~Joint() = default;

void Joint::OnEnable() {
    _world = &PhysicsWorld::Of(GetScene());
    _world->AddJoint(*this);
}

void Joint::OnDisable() { _world->RemoveJoint(*this); }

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

bool Joint::IsHolding() const { return _state->constraint != nullptr; }

float Joint::AnchorError() const {
    const btTypedConstraint* constraint = _state->constraint.get();
    if (!constraint) {
        return 0.0f;
    }
    btTransform frameA;
    btTransform frameB;
    if (GetKind() == Kind::Hinge) {
        const auto& hinge = static_cast<const btHingeConstraint&>(*constraint);
        frameA = hinge.getAFrame();
        frameB = hinge.getBFrame();
    } else {
        const auto& fixed = static_cast<const btGeneric6DofSpring2Constraint&>(*constraint);
        frameA = fixed.getFrameOffsetA();
        frameB = fixed.getFrameOffsetB();
    }
    const btVector3 onA = constraint->getRigidBodyA().getWorldTransform() * frameA.getOrigin();
    const btVector3 onB = constraint->getRigidBodyB().getWorldTransform() * frameB.getOrigin();
    return onA.distance(onB);
}

void HingeJoint::DeclareFields(FieldDeclarations<HingeJoint>& fields) {
    fields.Add<Ref<RigidBody>>("_connectedBody", &HingeJoint::_connectedBody);
    // The axis is normalised, and its length must not overflow on the way.
    fields.Add("_anchor", &HingeJoint::_anchor).Range(-10000.0f, 10000.0f);
    fields.Add("_axis", &HingeJoint::_axis).Range(-10000.0f, 10000.0f).NonZero();
}

void HingeJoint::SetAnchorAndAxis(Vec3 anchor, Vec3 axis) {
    _anchor = anchor;
    _axis = axis;
    Rebuild();
}

void FixedJoint::DeclareFields(FieldDeclarations<FixedJoint>& fields) {
    fields.Add<Ref<RigidBody>>("_connectedBody", &FixedJoint::_connectedBody);
    fields.Add("_preprocessing", &FixedJoint::_preprocessing);
}

}  // namespace Platform
