/*
 * Runs a turret from two sides: the helicopter's move event shifts the lagging aim point and turns
 * the gun, while the turret's own update flies, times and refires a single reused bullet. The two
 * meet in the aim point, which is copied when a shot is fired, so a shot in flight keeps its
 * course while the gun turns on. Damage updates the bar and plays a hit effect before the defeat
 * check, and a defeated turret ignores both the event and the update.
 */
#include "enemies/EnemyTurret.h"

#include "core/EventCollection.h"
#include "enemies/HitEffectPool.h"
#include "platform/maths/Random.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/FrameClock.h"
#include "squad/Bullet.h"
#include "squad/ShooterBullet.h"

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(EnemyTurret, "EnemyTurret");

void EnemyTurret::DeclareFields(Platform::FieldDeclarations<EnemyTurret>& fields) {
    DeclareHealthBarFields(fields);
    fields.Add("_renderers", &EnemyTurret::_renderers);
    fields.Add("_turretRotatableTransform", &EnemyTurret::_turretRotatableTransform);
    fields.Add("_hitDecalEffect", &EnemyTurret::_hitDecalEffect);
    fields.Add("_explosionEffect", &EnemyTurret::_explosionEffect);
    fields.Add("_rotateSpeed", &EnemyTurret::_rotateSpeed).Range(1.0f, 10.0f);
    fields.Add("_detectHeliRadius", &EnemyTurret::_detectHeliRadius).Range(10.0f, 50.0f);
    fields.Add("_squadMemberLayer", &EnemyTurret::_squadMemberLayer);
    fields.Add("_bulletCollidableLayer", &EnemyTurret::_bulletCollidableLayer);
    fields.Add("_bulletCastTransform", &EnemyTurret::_bulletCastTransform);
    fields.Add("_bulletTemplate", &EnemyTurret::_bulletTemplate);
    fields.Add("_bulletSpeedRange", &EnemyTurret::_bulletSpeedRange);
}

void EnemyTurret::OnEnable() {
    EventCollection::helicopterMove.AddListener<&EnemyTurret::UpdateHeliPosition>(this);
}

void EnemyTurret::OnDisable() {
    EventCollection::helicopterMove.RemoveListener<&EnemyTurret::UpdateHeliPosition>(this);
}

void EnemyTurret::OnUpdate() { TryShootHeli(); }

const Bullet* EnemyTurret::CurrentBullet() const { return _bullet.Get(); }

// The aim point starts at the origin and chases the helicopter at its own
// speed, so the turret lags behind a quick helicopter.
void EnemyTurret::UpdateHeliPosition(Platform::Vec3 heliPosition) {
    if (IsOut()) {
        return;
    }
    // The step is speed times frame time: at speed 5 and a 0.02 s frame the aim point moves at
    // most 0.1 units. This counts on one event per frame, as each event takes a full step.
    _previousHeliPosition = Platform::MoveTowards(_previousHeliPosition, heliPosition,
                                                  _rotateSpeed * Time().DeltaTime());
    if (Platform::Transform* turning = _turretRotatableTransform.Get()) {
        turning->LookAt(_previousHeliPosition);
    }
}

void EnemyTurret::TryShootHeli() {
    if (IsOut()) {
        return;
    }
    // The bullet is made on the first update that needs it, and a failed attempt is repeated on
    // the next.
    if (!_bullet && !MakeBullet()) {
        return;
    }
    const Platform::Transform* turning = _turretRotatableTransform.Get();
    // Off the screen neither the flight nor the interval advances; both resume from where they
    // stood.
    if (!turning || !IsInScreen(*turning)) {
        ShowBullet(false);
        return;
    }
    Bullet& bullet = *_bullet.Get();
    bullet.MoveToAimPosition(_currentAimingPosition);
    const bool landed = bullet.IsHit() || glm::distance(bullet.GetTransform().GetPosition(),
                                                        _currentAimingPosition) < LANDED_DISTANCE;
    if (!landed) {
        return;  // still flying
    }
    // Counts only after the landing. With frames of 0.5 s the sums 0.5, 1.0 and 1.5 keep the
    // bullet hidden and 2.0 fires.
    _counter += Time().DeltaTime();
    if (_counter < SHOT_INTERVAL) {
        ShowBullet(false);
        return;
    }
    _counter = 0.0f;
    // The only place that shows the bullet, so the first flight after MakeBullet stays hidden and
    // the first visible shot comes an interval after it lands.
    ShowBullet(true);
    _currentAimingPosition = _previousHeliPosition;
    bullet.ResetAimPosition(_currentAimingPosition);
    bullet.ResetBulletSpeed(_bulletSpeedRange);
}

// The one bullet, made hidden and first sent toward where the turret aims now.
bool EnemyTurret::MakeBullet() {
    Platform::Transform* muzzle = _bulletCastTransform.Get();
    if (!_bulletTemplate || !muzzle) {
        return false;
    }
    Platform::SceneObject& copy = MakeShooterBullet(*_bulletTemplate, GetTransform());
    _bullet = copy.GetComponent<Bullet>();
    Bullet* bullet = _bullet.Get();
    if (!bullet) {
        // The caller tries again every update, so a copy without a Bullet must go or such copies
        // would pile up.
        GetScene().Destroy(copy);
        return false;
    }
    bullet->InitializeBullet(*muzzle, _bulletSpeedRange, _bulletCollidableLayer);
    copy.SetActive(false);
    _currentAimingPosition = _previousHeliPosition;
    return true;
}

void EnemyTurret::ShowBullet(bool shown) {
    if (Bullet* bullet = _bullet.Get()) {
        bullet->GetSceneObject().SetActive(shown);
    }
}

void EnemyTurret::TakeDamage(float damage, Platform::Vec3 hitPoint, Platform::Vec3) {
    // Tests the defeat and not IsOut: a turret authored at zero health is already idle, yet a hit
    // must still be able to defeat it.
    if (IsDefeated()) {
        return;
    }
    _currentHealth -= damage;
    TryUpdateHealthBar();
    PlayPooledHitEffect(_hitDecalEffect, _currentEffectIndex, hitPoint);
    DefeatCheck();
}

void EnemyTurret::DefeatCheck() {
    if (_currentHealth > 0.0f) {
        return;
    }
    // Marks the defeat and tells the listeners first, so they run before the explosion and the
    // change of look.
    EnemyUnit::DefeatCheck();
    // A shot nothing moves any more would hang in the air: it goes with the gun.
    ShowBullet(false);
    if (Platform::ParticleSystem* explosion = _explosionEffect.Get()) {
        explosion->GetSceneObject().SetActive(true);
        explosion->Play();
    }
    TakeDefeatedLook();
}

void EnemyTurret::TakeDefeatedLook() {
    const int defeatedLayer = Platform::Layers::NameToLayer(_DEFEATED_LAYER_NAME);
    for (const auto& entry : _renderers) {
        Platform::MeshRenderer* renderer = entry.Get();
        if (!renderer) {
            continue;
        }
        // Refills a copy of the list so the number of slots stays the same: a renderer with three
        // materials gets the defeated one three times.
        std::vector<Platform::MaterialPtr> materials = renderer->Materials();
        std::fill(materials.begin(), materials.end(), DefeatedMaterial());
        renderer->SetMaterials(std::move(materials));
        // An unknown layer name gives a negative index; the parts then change their look but keep
        // their layer.
        if (defeatedLayer >= 0) {
            renderer->GetSceneObject().SetLayer(defeatedLayer);
        }
    }
}

}  // namespace Skyhoist
