#pragma once

#include "enemies/EnemyWithHealthBar.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/ObjectTemplate.h"

#include <vector>

namespace Skyhoist {

class Bullet;

// A fixed gun that shoots the helicopter. Its turning part follows an aim point
// that chases the helicopter at a limited speed, so a quick helicopter leaves it
// behind; while it is on screen it fires its one bullet at the aim point, a shot
// every 2 seconds after the last one landed. A hit on the helicopter brings down
// every soldier aboard. At defeat it explodes and its parts turn to the
// defeated look on the "Defeated" layer.
class EnemyTurret : public EnemyWithHealthBar {
public:
    static constexpr float SHOT_INTERVAL = 2.0f;
    static constexpr float LANDED_DISTANCE = 0.1f;

    void TakeDamage(float damage, Platform::Vec3 hitPoint, Platform::Vec3 hitDirection) override;

    Platform::Vec3 AimPoint() const { return _previousHeliPosition; }
    const Bullet* CurrentBullet() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    static void DeclareFields(Platform::FieldDeclarations<EnemyTurret>& fields);

protected:
    void DefeatCheck() override;

private:
    void UpdateHeliPosition(Platform::Vec3 heliPosition);
    void TryShootHeli();
    bool IsOut() const { return IsDefeated() || _currentHealth <= 0.0f; }
    bool MakeBullet();
    void ShowBullet(bool shown);
    void TakeDefeatedLook();

    std::vector<Platform::Ref<Platform::MeshRenderer>> _renderers;
    Platform::Ref<Platform::Transform> _turretRotatableTransform;
    std::vector<Platform::Ref<Platform::ParticleSystem>> _hitDecalEffect;
    Platform::Ref<Platform::ParticleSystem> _explosionEffect;
    float _rotateSpeed = 5.0f;
    float _detectHeliRadius = 25.0f;          // kept for the data; the turret never reads it
    Platform::LayerBits _squadMemberLayer{};  // likewise
    Platform::LayerBits _bulletCollidableLayer{};
    Platform::Ref<Platform::Transform> _bulletCastTransform;
    Platform::TemplatePtr _bulletTemplate;
    Platform::Vec2 _bulletSpeedRange{15.0f, 20.0f};

    Platform::Ref<Bullet> _bullet;
    int _currentEffectIndex = 0;
    Platform::Vec3 _previousHeliPosition{0.0f};
    Platform::Vec3 _currentAimingPosition{0.0f};
    float _counter = 0.0f;
};

}  // namespace Skyhoist
