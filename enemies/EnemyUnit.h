#pragma once

#include "core/IDamageable.h"
#include "platform/fields/ComponentType.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/view/Camera.h"

#include <vector>

namespace Skyhoist {

// What the rest of the game knows of any enemy: its health and defeat, where
// squad members aim at it, whether one already does, and whether a point of it
// is on the screen. Sits on the root of an enemy's template, where the
// waypoint's spawners find it.
class EnemyUnit : public Platform::Component, public IDamageable {
public:
    static constexpr const char* _DEFEATED_LAYER_NAME = "Defeated";

    // Lowers health and checks for the defeat, so a plain enemy falls to
    // soldiers' bullets; kinds of enemy with their own defeat override it.
    void TakeDamage(float damage, Platform::Vec3 hitPoint, Platform::Vec3 hitDirection) override;

    // A random one of the aim points on every read; null when none is authored,
    // and soldiers then pass the enemy by.
    Platform::Transform* AimingPosition() const;
    bool IsBeingAimed() const { return _isBeingAimed; }
    void SetIsBeingAimed(bool value) { _isBeingAimed = value; }
    bool IsDefeated() const { return _isDefeated; }
    bool IsHuman() const { return _isHuman; }
    float CurrentHealth() const { return _currentHealth; }
    // The look of a defeated enemy's parts; the kinds that recolour at defeat apply it.
    const Platform::MaterialPtr& DefeatedMaterial() const { return _defeatedMaterial; }

    // Testers' shortcut: defeats the enemy as a fatal hit would.
    void DefeatNow();

    // Strictly inside the screen and in front of the main camera.
    bool IsInScreen(const Platform::Transform& target);
    bool IsInScreen(Platform::Vec3 screenPosition) const;

    static void DeclareFields(Platform::FieldDeclarations<EnemyUnit>& fields);

protected:
    virtual void DefeatCheck();
    // Projects with the main camera, looked up once; depth 0 when there is none.
    Platform::Vec3 GetScreenPosition(Platform::Vec3 targetPosition);

    template <class T>
    static void DeclareBaseFields(Platform::FieldDeclarations<T>& fields);

    std::vector<Platform::Ref<Platform::Transform>> _aimablePosition;
    Platform::MaterialPtr _defeatedMaterial;
    float _maxHealth = 100.0f;
    float _currentHealth = 100.0f;
    bool _isHuman = true;
    Platform::Ref<Platform::Camera> _camera;

private:
    bool _isBeingAimed = false;
    bool _isDefeated = false;
};

// Derived enemy classes author the base's fields under the same names.
template <class T>
void EnemyUnit::DeclareBaseFields(Platform::FieldDeclarations<T>& fields) {
    fields.Add("_aimablePosition",
               static_cast<decltype(_aimablePosition) T::*>(&EnemyUnit::_aimablePosition));
    fields.Add("_defeatedMaterial",
               static_cast<Platform::MaterialPtr T::*>(&EnemyUnit::_defeatedMaterial));
    fields.Add("_maxHealth", static_cast<float T::*>(&EnemyUnit::_maxHealth)).Range(0.001f, 1e6f);
    fields.Add("_currentHealth", static_cast<float T::*>(&EnemyUnit::_currentHealth))
        .Range(0.0f, 1e6f);
    fields.Add("_isHuman", static_cast<bool T::*>(&EnemyUnit::_isHuman));
}

}  // namespace Skyhoist
