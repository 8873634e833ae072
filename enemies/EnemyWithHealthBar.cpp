/*
 * Adds a health bar to the shared enemy logic: each accepted hit lowers health, redraws the bar
 * and only then checks for defeat.
 */
#include "enemies/EnemyWithHealthBar.h"

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(EnemyWithHealthBar, "EnemyWithHealthBar");

void EnemyWithHealthBar::DeclareFields(Platform::FieldDeclarations<EnemyWithHealthBar>& fields) {
    DeclareHealthBarFields(fields);
}

void EnemyWithHealthBar::TakeDamage(float damage, Platform::Vec3, Platform::Vec3) {
    if (IsDefeated()) {
        return;
    }
    _currentHealth -= damage;
    TryUpdateHealthBar();
    DefeatCheck();
}

// At 30 health of 120 the line ends at x = 0.25. Without a line the method stops early and leaves
// the bar's object as it is.
void EnemyWithHealthBar::TryUpdateHealthBar() {
    Platform::LineShape* bar = _currentHealthBar.Get();
    if (!bar) {
        return;
    }
    // Not clamped: for an instant before the defeat check it can go below 0.
    bar->SetEnd({_currentHealth / _maxHealth, 0.0f, 0.0f});
    if (_currentHealth <= 0.0f) {
        if (Platform::SceneObject* healthBar = _healthBar.Get()) {
            healthBar->SetActive(false);
        }
    }
}

}  // namespace Skyhoist
