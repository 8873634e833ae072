#include "enemies/EnemyTitan.h"

#include "core/EventCollection.h"
#include "enemies/HitEffectPool.h"

#include <array>
#include <cmath>

namespace Skyhoist {
namespace {

using Platform::FullBodyIK;

// Numbered 0 to 8 as the solver numbers them.
constexpr std::array<std::string_view, FullBodyIK::EffectorCount> EffectorNames{
    "Body",     "LeftShoulder", "RightShoulder", "LeftThigh", "RightThigh",
    "LeftHand", "RightHand",    "LeftFoot",      "RightFoot"};

}  // namespace

SKYHOIST_REGISTER_COMPONENT(EnemyTitan, "EnemyTitan");

void EnemyTitan::DeclareFields(Platform::FieldDeclarations<EnemyTitan>& fields) {
    DeclareHealthBarFields(fields);
    fields.Add("_animated", &EnemyTitan::_animated).Required();
    fields.Add("_ragdollObj", &EnemyTitan::_ragdollObj).Required();
    fields.Add("_hitDecalEffect", &EnemyTitan::_hitDecalEffect);
    fields.Add("_explosionEffect", &EnemyTitan::_explosionEffect);
    fields.Add("_target", &EnemyTitan::_target).Required();
    fields.Add("_pin", &EnemyTitan::_pin);
    fields.Add("_animator", &EnemyTitan::_animator).Required();
    fields.Add("_fullBodyIK", &EnemyTitan::_fullBodyIK).Required();
    fields.Add("_aimIK", &EnemyTitan::_aimIK);
    fields.Add("_iKWeight", &EnemyTitan::_iKWeight).Range(0.0f, 1.0f);
    fields.Add("_effector", &EnemyTitan::_effector)
        .OneOf(std::vector<std::string>{EffectorNames.begin(), EffectorNames.end()});
    fields.Add("_hitCurve", &EnemyTitan::_hitCurve);
    fields.Add("_aimWeight", &EnemyTitan::_aimWeight);
}

std::optional<FullBodyIK::Effector> EnemyTitan::EffectorNamed(std::string_view name) {
    for (std::size_t i = 0; i < EffectorNames.size(); ++i) {
        if (EffectorNames[i] == name) {
            return static_cast<FullBodyIK::Effector>(i);
        }
    }
    return std::nullopt;
}

// The loader lets only known names through; code that sets another keeps the body.
void EnemyTitan::OnCreate() {
    _effectorKind = EffectorNamed(_effector).value_or(FullBodyIK::Effector::Body);
}

void EnemyTitan::OnEnable() {
    EventCollection::helicopterMove.AddListener<&EnemyTitan::UpdateHeliPosition>(this);
}

void EnemyTitan::OnDisable() {
    EventCollection::helicopterMove.RemoveListener<&EnemyTitan::UpdateHeliPosition>(this);
}

// The helicopter reports itself after every update, like this titan's own drive, in an
// order the engine does not fix: placing the goals again here hands the solvers this
// frame's target whichever of the two came first. The target keeps following after the
// defeat.
void EnemyTitan::UpdateHeliPosition(Platform::Vec3 heliPosition) {
    if (Platform::Transform* target = _target.Get()) {
        target->SetPosition(heliPosition);
    }
    PlaceGoals();
}

float EnemyTitan::Phase() const {
    const Platform::Animator* animator = _animator.Get();
    if (!animator) {
        return 0.0f;
    }
    const float cycles = animator->CurrentState().normalizedTime;
    if (!std::isfinite(cycles)) {
        return 0.0f;
    }
    const float phase = cycles - std::floor(cycles);
    return phase < 1.0f ? phase : 0.0f;  // a tiny negative time rounds up to a whole cycle
}

float EnemyTitan::ReachWeight() const { return _hitCurve.Evaluate(Phase()); }

void EnemyTitan::DriveSolvers() {
    FullBodyIK* fullBody = _fullBodyIK.Get();
    if (!_target || !fullBody) {
        return;
    }
    const float reach = ReachWeight();
    fullBody->GetEffector(_effectorKind).positionWeight = reach * _iKWeight;
    if (Platform::AimIK* aim = _aimIK.Get()) {
        const Platform::Transform* pin = _pin.Get();
        if (Platform::Transform* aiming = aim->AimTransform(); aiming && pin) {
            aiming->LookAt(pin->GetPosition());
        }
        // Over the reach weight, not the phase: the head follows the arm's intent.
        aim->SetWeight(_aimWeight.Evaluate(reach) * _iKWeight);
    }
    PlaceGoals();
}

// Both solvers aim at the target's position; no bone moves here.
void EnemyTitan::PlaceGoals() {
    const Platform::Transform* target = _target.Get();
    if (!target) {
        return;
    }
    const Platform::Vec3 goal = target->GetPosition();
    if (FullBodyIK* fullBody = _fullBodyIK.Get()) {
        fullBody->GetEffector(_effectorKind).position = goal;
    }
    if (Platform::AimIK* aim = _aimIK.Get()) {
        aim->SetTargetPosition(goal);
    }
}

void EnemyTitan::TakeDamage(float damage, Platform::Vec3 hitPoint, Platform::Vec3) {
    if (IsDefeated()) {
        return;
    }
    _currentHealth -= damage;
    TryUpdateHealthBar();
    PlayPooledHitEffect(_hitDecalEffect, _currentEffectIndex, hitPoint);
    if (_currentHealth > 0.0f) {
        return;
    }
    DefeatCheck();
    CastDefeatEffect();
}

void EnemyTitan::DefeatCheck() { EnemyUnit::DefeatCheck(); }

void EnemyTitan::CastDefeatEffect() {
    if (Platform::ParticleSystem* explosion = _explosionEffect.Get()) {
        explosion->GetSceneObject().SetActive(true);
        explosion->Play();
    }
    if (Platform::SceneObject* animated = _animated.Get()) {
        animated->SetActive(false);
    }
    if (Platform::SceneObject* ragdoll = _ragdollObj.Get()) {
        ragdoll->SetActive(true);
    }
}

}  // namespace Skyhoist
