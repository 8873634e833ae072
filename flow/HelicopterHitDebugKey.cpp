#include "flow/HelicopterHitDebugKey.h"

#include "helicopter/Helicopter.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace ProjectHelper {

SKYHOIST_REGISTER_COMPONENT(HelicopterHitDebugKey, "HelicopterHitDebugKey");

void HelicopterHitDebugKey::OnUpdate() {
    if (!GetScene().GetEngine().Input().GetKeyDown(Platform::Key::T)) {
        return;
    }
    GetScene().FindAll(_found);
    // Travelling upwards, as a shot from a gun on the ground would.
    const Platform::Vec3 upward{0.0f, 1.0f, 0.0f};
    for (Skyhoist::Helicopter* helicopter : _found) {
        helicopter->TakeDamage(SHOT_DAMAGE, helicopter->ModelPosition(), upward);
    }
}

}  // namespace ProjectHelper
