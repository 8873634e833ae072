#pragma once

#include "enemies/EnemyUnit.h"
#include "platform/scene/SceneObject.h"
#include "platform/view/LineShape.h"

namespace Skyhoist {

// An enemy that shows its health as a bar: a line whose end follows the
// health fraction, hidden once health is gone.
class EnemyWithHealthBar : public EnemyUnit {
public:
    void TakeDamage(float damage, Platform::Vec3 hitPoint, Platform::Vec3 hitDirection) override;

    static void DeclareFields(Platform::FieldDeclarations<EnemyWithHealthBar>& fields);

protected:
    void TryUpdateHealthBar();

    template <class T>
    static void DeclareHealthBarFields(Platform::FieldDeclarations<T>& fields);

    Platform::Ref<Platform::SceneObject> _healthBar;
    Platform::Ref<Platform::LineShape> _currentHealthBar;
};

template <class T>
void EnemyWithHealthBar::DeclareHealthBarFields(Platform::FieldDeclarations<T>& fields) {
    DeclareBaseFields(fields);
    fields.Add("_healthBar", static_cast<Platform::Ref<Platform::SceneObject> T::*>(
                                 &EnemyWithHealthBar::_healthBar));
    fields.Add("_currentHealthBar", static_cast<Platform::Ref<Platform::LineShape> T::*>(
                                        &EnemyWithHealthBar::_currentHealthBar));
}

}  // namespace Skyhoist
