#pragma once

#include "platform/scene/Component.h"

#include <vector>

namespace Skyhoist {
class Helicopter;
}

namespace ProjectHelper {

// Testers' key: T lands one enemy shot on every helicopter shown, at its model, as
// a turret's would, so the hit paths can be played before any turret is placed.
class HelicopterHitDebugKey : public Platform::Component {
public:
    static constexpr float SHOT_DAMAGE = 1.0f;

protected:
    void OnUpdate() override;

private:
    std::vector<Skyhoist::Helicopter*> _found;  // reused between presses
};

}  // namespace ProjectHelper
