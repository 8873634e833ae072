#include "flow/EnemyDebugKey.h"

#include "enemies/EnemyUnit.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace ProjectHelper {

SKYHOIST_REGISTER_COMPONENT(EnemyDebugKey, "EnemyDebugKey");

void EnemyDebugKey::OnUpdate() {
    if (!GetScene().GetEngine().Input().GetKeyDown(Platform::Key::K)) {
        return;
    }
    GetScene().FindAll(_found);
    // The news a defeat raises destroys objects only at the frame's end, so
    // the pointers stay good for this walk.
    for (Skyhoist::EnemyUnit* enemy : _found) {
        enemy->DefeatNow();
    }
}

}  // namespace ProjectHelper
