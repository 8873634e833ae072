#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/scene/Component.h"

namespace Skyhoist {

// A camera target that stands exactly where the helicopter's model is, every frame:
// each `helicopterMove` puts it there, after all per-frame updates and before the
// cameras take their poses.
class CameraHelicopterAgent : public Platform::Component {
protected:
    void OnCreate() override { InitializeCameraAgent(); }
    void OnEnable() override { RegisterEvents(); }
    void OnDisable() override { UnregisterEvents(); }

private:
    void InitializeCameraAgent();
    void UpdateCameraAgentPosition(Platform::Vec3 targetPosition);
    void RegisterEvents();
    void UnregisterEvents();

    Platform::Transform* _currentTransform = nullptr;  // its own, which lives as long
};

}  // namespace Skyhoist
