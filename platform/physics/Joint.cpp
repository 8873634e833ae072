#include "platform/physics/Joint.h"

#include "platform/Scene.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"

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

void HingeJoint::DeclareFields(FieldDeclarations<HingeJoint>& fields) {
    fields.Add<Ref<RigidBody>>("_connectedBody", &HingeJoint::_connectedBody);
    fields.Add("_anchor", &HingeJoint::_anchor);
    fields.Add("_axis", &HingeJoint::_axis);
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
