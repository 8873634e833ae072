/*
 * Holds a body's settings and passes calls on to its Bullet body, which the physics world makes
 * when the component is enabled and destroys when it is disabled. Requested poses wait as a target
 * for the world's next sync or step. Without a Bullet body, settings are kept for later, moves go
 * straight to the transform, and velocities and impulses are dropped.
 */
#include "platform/physics/RigidBody.h"

#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(RigidBody, "RigidBody");

void RigidBody::DeclareFields(FieldDeclarations<RigidBody>& fields) {
    // A dynamic body's inverse mass must stay finite: no denormal grams.
    fields.Add("_mass", &RigidBody::_mass).Range(0.001f, 100000.0f).OrZero();
    fields.Add("_isKinematic", &RigidBody::_isKinematic);
    fields.Add("_drag", &RigidBody::_drag).Range(0.0f, 1.0f);
    fields.Add("_angularDrag", &RigidBody::_angularDrag).Range(0.0f, 1.0f);
}

RigidBody::RigidBody() : _state(std::make_unique<BodyState>()) {}

// Defined here because the header only declares BodyState, and destroying it needs the full type.
RigidBody::~RigidBody() = default;

void RigidBody::OnEnable() {
    _world = &PhysicsWorld::Of(GetScene());
    _world->AddBody(*this);
}

void RigidBody::OnDisable() { _world->RemoveBody(*this); }

void RigidBody::Rebuild() {
    // The Bullet body exists only after OnEnable has set `_world`, so this test covers that
    // pointer too.
    if (_state->body) {
        _world->RebuildBody(*this);
    }
}

void RigidBody::SetMass(float mass) {
    _mass = mass;
    Rebuild();
}

void RigidBody::SetKinematic(bool kinematic) {
    _isKinematic = kinematic;
    Rebuild();
}

void RigidBody::SetDamping(float drag, float angularDrag) {
    _drag = drag;
    _angularDrag = angularDrag;
    // Damping touches neither shape nor mass, so no rebuild is needed.
    if (_state->body) {
        _state->body->setDamping(drag, angularDrag);
    }
}

void RigidBody::MovePosition(Vec3 position) {
    if (GetTransform().RefuseNonFinite(position, "body position")) {
        return;
    }
    if (!_state->body) {
        GetTransform().SetPosition(position);
        return;
    }
    // The target starts from the body's present pose, and each call replaces only its own half.
    // MovePosition and MoveRotation before the same step therefore combine, while a second
    // MovePosition replaces the first.
    if (!_state->hasTarget) {
        _state->target = _state->body->getWorldTransform();
        _state->hasTarget = true;
    }
    _state->target.setOrigin(ToBullet(position));
}

void RigidBody::MoveRotation(Quat rotation) {
    if (GetTransform().RefuseNonFinite(rotation, "body rotation")) {
        return;
    }
    if (!_state->body) {
        GetTransform().SetRotation(rotation);
        return;
    }
    if (!_state->hasTarget) {
        _state->target = _state->body->getWorldTransform();
        _state->hasTarget = true;
    }
    _state->target.setRotation(ToBullet(rotation));
}

Vec3 RigidBody::Velocity() const {
    return _state->body ? ToVec3(_state->body->getLinearVelocity()) : Vec3{0.0f};
}

bool RigidBody::IsSleeping() const {
    return _state->body && _state->body->getActivationState() == ISLAND_SLEEPING;
}

Vec3 RigidBody::AngularVelocity() const {
    return _state->body ? ToVec3(_state->body->getAngularVelocity()) : Vec3{0.0f};
}

void RigidBody::SetVelocity(Vec3 velocity) {
    if (_state->body && !GetTransform().RefuseNonFinite(velocity, "body velocity")) {
        // Bullet does not move a sleeping body, whatever its velocity, so it is woken first.
        _state->body->activate(true);
        _state->body->setLinearVelocity(ToBullet(velocity));
    }
}

void RigidBody::AddImpulse(Vec3 impulse) {
    if (_state->body && !GetTransform().RefuseNonFinite(impulse, "body impulse")) {
        _state->body->activate(true);
        // An impulse of 6 on a mass of 2 adds 3 to the velocity; static and kinematic bodies have
        // no inverse mass and do not change.
        _state->body->applyCentralImpulse(ToBullet(impulse));
    }
}

void RigidBody::AddVelocityChange(Vec3 change) {
    if (_state->body && !GetTransform().RefuseNonFinite(change, "body velocity change")) {
        _state->body->activate(true);
        _state->body->setLinearVelocity(_state->body->getLinearVelocity() + ToBullet(change));
    }
}

}  // namespace Platform
