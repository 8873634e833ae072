#pragma once

#include "platform/scene/Component.h"

#include <vector>

namespace Skyhoist {
class EnemyUnit;
}

namespace ProjectHelper {

// Testers' key: K defeats every enemy shown in the scene, so a route can be
// played through before the squad can shoot.
class EnemyDebugKey : public Platform::Component {
protected:
    void OnUpdate() override;

private:
    std::vector<Skyhoist::EnemyUnit*> _found;  // reused between presses
};

}  // namespace ProjectHelper
