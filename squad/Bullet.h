#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

#include <array>
#include <cstddef>
#include <span>

namespace Skyhoist {

// The one projectile of the game. Each shooter makes one bullet and reuses it:
// a shot starts at the shooter's cast point, flies straight at its aim while
// the shooter calls a flight operation each frame, and ends when the shooter
// sees IsHit or the aim reached. While shown, every physics step looks for a
// hit over the stretch the bullet will cross next and damages at most one
// IDamageable.
class Bullet : public Platform::Component {
public:
    static constexpr std::size_t RAYCAST_HIT_CAPACITY = 10;

    // Once per shooter, before the first shot; does not move the bullet.
    // bulletSpeedRange is (lowest, highest), both inclusive.
    void InitializeBullet(Platform::Transform& castTransform, Platform::Vec2 bulletSpeedRange,
                          Platform::LayerBits collidableLayer);

    // One frame of flight, called from the shooter's update. The bullet only
    // moves; it keeps the orientation it was given when the shot started.
    void MoveToAimTransform();
    void MoveToAimPosition(Platform::Vec3 aimPosition);

    void BackToCastTransform();
    // Start a shot: back at the cast point, facing the aim, IsHit cleared.
    void ResetTarget(Platform::Transform& targetTransform);
    void ResetAimPosition(Platform::Vec3 aimPosition);
    void ResetBulletSpeed(Platform::Vec2 bulletSpeedRange);

    // True once anything on the collidable layers was in the path since the
    // shot started, whether or not it could take damage.
    bool IsHit() const { return _isHit; }

    static void DeclareFields(Platform::FieldDeclarations<Bullet>& fields);

protected:
    void OnPhysicsStep() override { DetectCollision(); }

private:
    void DetectCollision();
    void DamageFirstDamageable(std::span<const Platform::RaycastHit> hits,
                               Platform::Vec3 motion) const;
    void FlyToward(Platform::Vec3 aimPoint);
    Platform::Transform& Current() const;

    float _bulletDamage = 1.0f;
    Platform::LayerBits _collidableLayer{};
    std::array<Platform::RaycastHit, RAYCAST_HIT_CAPACITY> _raycastHits{};
    float _bulletSpeed = 0.0f;
    Platform::Vec3 _previousPosition{0.0f};
    // The bullet's own transform; null until InitializeBullet.
    Platform::Transform* _currentTransform = nullptr;
    Platform::Ref<Platform::Transform> _castTransform;
    Platform::Ref<Platform::Transform> _targetTransform;
    bool _isHit = false;
};

}  // namespace Skyhoist
