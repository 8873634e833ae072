#include "squad/Bullet.h"

#include "core/IDamageable.h"
#include "platform/maths/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/FrameClock.h"

#include <algorithm>

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(Bullet, "Bullet");

void Bullet::DeclareFields(Platform::FieldDeclarations<Bullet>& fields) {
    fields.Add("_bulletDamage", &Bullet::_bulletDamage).Range(0.0f, 1e6f);
}

void Bullet::InitializeBullet(Platform::Transform& castTransform, Platform::Vec2 bulletSpeedRange,
                              Platform::LayerBits collidableLayer) {
    _currentTransform = &GetTransform();
    _castTransform = castTransform;
    ResetBulletSpeed(bulletSpeedRange);
    _collidableLayer = collidableLayer;
}

void Bullet::ResetBulletSpeed(Platform::Vec2 bulletSpeedRange) {
    _bulletSpeed = Platform::Random::Range(bulletSpeedRange.x, bulletSpeedRange.y);
}

// A shooter that forgot InitializeBullet still moves its own bullet.
Platform::Transform& Bullet::Current() const {
    return _currentTransform ? *_currentTransform : GetTransform();
}

void Bullet::BackToCastTransform() {
    Platform::Transform& current = Current();
    // A shooter that is gone leaves its bullet where it is.
    if (const Platform::Transform* cast = _castTransform.Get()) {
        current.SetPosition(cast->GetPosition());
    }
    _previousPosition = current.GetPosition();
}

void Bullet::ResetTarget(Platform::Transform& targetTransform) {
    BackToCastTransform();
    _targetTransform = targetTransform;
    Current().LookAt(targetTransform);
    _isHit = false;
}

void Bullet::ResetAimPosition(Platform::Vec3 aimPosition) {
    BackToCastTransform();
    Current().LookAt(aimPosition);
    _isHit = false;
}

void Bullet::MoveToAimTransform() {
    // A target destroyed mid-shot leaves the bullet where it is until the
    // shooter ends the shot.
    if (const Platform::Transform* target = _targetTransform.Get()) {
        FlyToward(target->GetPosition());
    }
}

void Bullet::MoveToAimPosition(Platform::Vec3 aimPosition) { FlyToward(aimPosition); }

void Bullet::FlyToward(Platform::Vec3 aimPoint) {
    Platform::Transform& current = Current();
    const float maxStep = _bulletSpeed * Time().DeltaTime();
    current.SetPosition(Platform::MoveTowards(current.GetPosition(), aimPoint, maxStep));
}

// Casts from where the bullet is now along its last step's motion: the stretch
// it will cross before the next step, so a hit lands before it gets inside.
void Bullet::DetectCollision() {
    if (!_currentTransform) {
        return;  // not yet handed to a shooter
    }
    const Platform::Vec3 position = _currentTransform->GetPosition();
    const Platform::Vec3 motion = position - _previousPosition;
    _previousPosition = position;
    const float distance = glm::length(motion);
    if (distance <= 0.0f) {
        return;
    }
    const int count = Platform::PhysicsWorld::Of(GetScene())
                          .Raycast(position, motion, distance, _collidableLayer, _raycastHits);
    if (count <= 0) {
        return;
    }
    const std::size_t visited = std::min(static_cast<std::size_t>(count), _raycastHits.size());
    DamageFirstDamageable(std::span{_raycastHits}.first(visited), motion);
    _isHit = true;
}

// One target per step: the first hit, in the query's order, that can take damage.
void Bullet::DamageFirstDamageable(std::span<const Platform::RaycastHit> hits,
                                   Platform::Vec3 motion) const {
    for (const Platform::RaycastHit& hit : hits) {
        auto* damageable = hit.collider->GetSceneObject().GetComponentInParent<IDamageable>();
        if (damageable) {
            damageable->TakeDamage(_bulletDamage, hit.point, motion);
            return;
        }
    }
}

}  // namespace Skyhoist
