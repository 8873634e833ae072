#pragma once

#include "platform/maths/Maths.h"

namespace Skyhoist {

// Everything a bullet can hit: the helicopter, a squad member, an enemy.
class IDamageable {
public:
    // hitDirection is the bullet's travel over its last physics step, not normalised.
    virtual void TakeDamage(float damage, Platform::Vec3 hitPoint, Platform::Vec3 hitDirection) = 0;

protected:
    ~IDamageable() = default;
};

}  // namespace Skyhoist
