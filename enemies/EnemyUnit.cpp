/*
 * Holds the health and defeat logic that enemies share, and the test for being on the screen. Hits
 * lower health and lead to DefeatCheck, which announces a defeat once; the screen test projects a
 * point through the main camera and compares it with the screen's size.
 */
#include "enemies/EnemyUnit.h"

#include "core/EventCollection.h"
#include "platform/maths/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(EnemyUnit, "EnemyUnit");

void EnemyUnit::DeclareFields(Platform::FieldDeclarations<EnemyUnit>& fields) {
    DeclareBaseFields(fields);
}

void EnemyUnit::TakeDamage(float damage, Platform::Vec3, Platform::Vec3) {
    if (_isDefeated) {
        return;
    }
    _currentHealth -= damage;
    DefeatCheck();
}

// Deals exactly the health left: at 35 the hit is 35 and leaves 0, which already counts as defeat.
void EnemyUnit::DefeatNow() {
    if (_isDefeated) {
        return;
    }
    // Through the hit, so each kind of enemy falls its own way; a push of nothing.
    TakeDamage(std::max(_currentHealth, 0.0f), GetTransform().GetPosition(), Platform::Vec3{0.0f});
}

void EnemyUnit::DefeatCheck() {
    // A defeat is news once, whoever checks again.
    if (_isDefeated || _currentHealth > 0.0f) {
        return;
    }
    // Set before the event, so a listener that hits this enemy again is turned away. Overkill is
    // then wiped: 10 health less 25 is -15 and becomes 0.
    _isDefeated = true;
    _currentHealth = 0.0f;
    EventCollection::enemyDefeated.Invoke(*this);
}

Platform::Transform* EnemyUnit::AimingPosition() const {
    if (_aimablePosition.empty()) {
        return nullptr;
    }
    const int count = static_cast<int>(_aimablePosition.size());
    // The result is also null when the chosen entry's reference is empty.
    return _aimablePosition[static_cast<std::size_t>(Platform::Random::Range(0, count))].Get();
}

Platform::Vec3 EnemyUnit::GetScreenPosition(Platform::Vec3 targetPosition) {
    if (!_camera) {
        _camera = Platform::Camera::Main(GetScene());
    }
    Platform::Camera* camera = _camera.Get();
    return camera ? camera->WorldToScreenPoint(targetPosition) : Platform::Vec3{0.0f};
}

bool EnemyUnit::IsInScreen(const Platform::Transform& target) {
    return IsInScreen(GetScreenPosition(target.GetPosition()));
}

bool EnemyUnit::IsInScreen(Platform::Vec3 screenPosition) const {
    const Platform::Vec2 screen = GetScene().GetEngine().ScreenSize();
    // The depth test is needed because a point behind the camera can still project to x and y
    // within the screen. Edges are outside: on a width of 1920, x = 1920 fails and 1919.5 passes.
    return screenPosition.z > 0.0f && screenPosition.x > 0.0f && screenPosition.y > 0.0f &&
           screenPosition.x < screen.x && screenPosition.y < screen.y;
}

}  // namespace Skyhoist
