#pragma once

#include "enemies/EnemyWithHealthBar.h"
#include "platform/animation/AimIK.h"
#include "platform/animation/Animator.h"
#include "platform/animation/FloatCurve.h"
#include "platform/animation/FullBodyIK.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Skyhoist {

// A giant that fires nothing and reaches for the helicopter instead. Its body
// animation loops; a full-body solver pulls one limb toward a target that
// follows the helicopter and an aim solver turns its head after it, both as
// strongly as the hit curve says at the animation's phase, so it grabs at the
// moments its animation calls for. Each hit sparks from a pool of effects; at
// defeat it explodes and its body falls as a ragdoll.
class EnemyTitan : public EnemyWithHealthBar {
public:
    // The full-body solver's effectors as level data names them, in the solver's order.
    static std::optional<Platform::FullBodyIK::Effector> EffectorNamed(std::string_view name);

    void TakeDamage(float damage, Platform::Vec3 hitPoint, Platform::Vec3 hitDirection) override;

    Platform::FullBodyIK::Effector Effector() const { return _effectorKind; }
    // h: the hit curve at the animation's phase, before `_iKWeight`.
    float ReachWeight() const;

    static void DeclareFields(Platform::FieldDeclarations<EnemyTitan>& fields);

protected:
    void DefeatCheck() override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    // After every update, so this frame's pose and the solve slot after it see the goals.
    void OnLateUpdate() override { DriveSolvers(); }

private:
    // The fraction of the current cycle of the animator's layer 0, in [0, 1).
    float Phase() const;
    void DriveSolvers();
    void PlaceGoals();
    void UpdateHeliPosition(Platform::Vec3 heliPosition);
    void CastDefeatEffect();

    Platform::Ref<Platform::SceneObject> _animated;
    Platform::Ref<Platform::SceneObject> _ragdollObj;
    std::vector<Platform::Ref<Platform::ParticleSystem>> _hitDecalEffect;
    Platform::Ref<Platform::ParticleSystem> _explosionEffect;
    Platform::Ref<Platform::Transform> _target;
    Platform::Ref<Platform::Transform> _pin;
    Platform::Ref<Platform::Animator> _animator;
    Platform::Ref<Platform::FullBodyIK> _fullBodyIK;
    Platform::Ref<Platform::AimIK> _aimIK;
    float _iKWeight = 0.0f;
    std::string _effector = "Body";
    Platform::FloatCurve _hitCurve;
    Platform::FloatCurve _aimWeight;

    int _currentEffectIndex = 0;
    Platform::FullBodyIK::Effector _effectorKind = Platform::FullBodyIK::Effector::Body;
};

}  // namespace Skyhoist
