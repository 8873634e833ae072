/*
 * Puts its own transform exactly where each `helicopterMove` event says, with no smoothing or
 * offset, so it changes position only when that event is raised.
 */
#include "helicopter/CameraHelicopterAgent.h"

#include "core/EventCollection.h"
#include "platform/scene/Transform.h"

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(CameraHelicopterAgent, "CameraHelicopterAgent");

// Must run before the first event arrives, since the handler uses this pointer without a check.
void CameraHelicopterAgent::InitializeCameraAgent() { _currentTransform = &GetTransform(); }

void CameraHelicopterAgent::RegisterEvents() {
    EventCollection::helicopterMove.AddListener<&CameraHelicopterAgent::UpdateCameraAgentPosition>(
        this);
}

void CameraHelicopterAgent::UnregisterEvents() {
    EventCollection::helicopterMove
        .RemoveListener<&CameraHelicopterAgent::UpdateCameraAgentPosition>(this);
}

void CameraHelicopterAgent::UpdateCameraAgentPosition(Platform::Vec3 targetPosition) {
    _currentTransform->SetPosition(targetPosition);
}

}  // namespace Skyhoist
