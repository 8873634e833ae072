/*
 * Ties colliders to their scene's PhysicsWorld and turns their sizes into Bullet shapes. Enabling
 * a collider looks up the world and adds the collider to it, and disabling removes it from that
 * same world. The setters store the new value first and then call Rebuild, which removes and
 * re-adds an active collider so that the world meets it afresh. Each MakeShape multiplies the
 * declared size by the object's lossy scale and leaves the result in ColliderState, which owns the
 * shape.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// Offsets and sizes in the collider's own space: ten kilometres is plenty.
constexpr float MaxExtent = 10000.0f;

// Works on magnitudes, so a mirrored scale such as (-3, 1, 2) gives 3.
float LargestOf(Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace

SKYHOIST_REGISTER_COMPONENT(BoxCollider, "BoxCollider");
SKYHOIST_REGISTER_COMPONENT(SphereCollider, "SphereCollider");
SKYHOIST_REGISTER_COMPONENT(CapsuleCollider, "CapsuleCollider");

Collider::Collider() : _state(std::make_unique<ColliderState>()) {}

// Defaulted here, where ColliderState is a complete type; the header only forward-declares it, and
// unique_ptr cannot delete an incomplete type.
Collider::~Collider() = default;

void Collider::OnEnable() {
    _world = &PhysicsWorld::Of(GetScene());
    _world->AddCollider(*this);
}

void Collider::OnDisable() { _world->RemoveCollider(*this); }

// _world is null until the first OnEnable, so the check also guards the calls. On an inactive
// collider only the field changes.
void Collider::Rebuild() {
    if (IsActiveAndEnabled()) {
        _world->RemoveCollider(*this);
        _world->AddCollider(*this);
    }
}

void Collider::SetCenter(Vec3 center) {
    _center = center;
    Rebuild();
}

void Collider::SetTrigger(bool trigger) {
    _isTrigger = trigger;
    Rebuild();
}

RigidBody* Collider::AttachedBody() const { return _state->body; }

void BoxCollider::DeclareFields(FieldDeclarations<BoxCollider>& fields) {
    fields.Add<Vec3>("_center", &BoxCollider::_center).Range(-MaxExtent, MaxExtent);
    fields.Add<bool>("_isTrigger", &BoxCollider::_isTrigger);
    fields.Add("_size", &BoxCollider::_size).Range(0.0f, MaxExtent);
}

void BoxCollider::SetSize(Vec3 size) {
    _size = size;
    Rebuild();
}

void BoxCollider::MakeShape(ColliderState& state) const {
    // Bullet takes half extents, which must not be negative: size (2, 1, 4) under scale (1, -2, 1)
    // gives (1, 1, 2).
    const Vec3 halfExtents = 0.5f * glm::abs(_size * GetTransform().GetLossyScale());
    state.shape = std::make_unique<btBoxShape>(ToBullet(halfExtents));
}

void SphereCollider::DeclareFields(FieldDeclarations<SphereCollider>& fields) {
    fields.Add<Vec3>("_center", &SphereCollider::_center).Range(-MaxExtent, MaxExtent);
    fields.Add<bool>("_isTrigger", &SphereCollider::_isTrigger);
    fields.Add("_radius", &SphereCollider::_radius).Range(0.0f, 1000.0f);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    Rebuild();
}

void SphereCollider::MakeShape(ColliderState& state) const {
    // A sphere cannot stretch unevenly, so the largest axis wins: radius 0.5 under scale (1, 3, 2)
    // becomes 1.5.
    const float radius = _radius * LargestOf(GetTransform().GetLossyScale());
    state.shape = std::make_unique<btSphereShape>(radius);
}

void CapsuleCollider::DeclareFields(FieldDeclarations<CapsuleCollider>& fields) {
    fields.Add<Vec3>("_center", &CapsuleCollider::_center).Range(-MaxExtent, MaxExtent);
    fields.Add<bool>("_isTrigger", &CapsuleCollider::_isTrigger);
    fields.Add("_radius", &CapsuleCollider::_radius).Range(0.0f, 1000.0f);
    fields.Add("_height", &CapsuleCollider::_height).Range(0.0f, 1000.0f);
}

void CapsuleCollider::SetSize(float radius, float height) {
    _radius = radius;
    _height = height;
    Rebuild();
}

void CapsuleCollider::MakeShape(ColliderState& state) const {
    const Vec3 scale = glm::abs(GetTransform().GetLossyScale());
    const float radius = _radius * std::max(scale.x, scale.z);
    // Bullet's height is between the cap centres.
    const float between = std::max(0.0f, _height * scale.y - 2.0f * radius);
    // With radius 0.5, height 2 and scale (1, 2, 3), the radius is 1.5 and 4 - 3 leaves 1 between
    // the centres. When the caps alone exceed the height, the clamp to 0 leaves a plain sphere.
    state.shape = std::make_unique<btCapsuleShape>(radius, between);
}

}  // namespace Platform
