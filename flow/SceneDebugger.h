#pragma once

#include "platform/scene/Component.h"

namespace ProjectHelper {

// Testers' keys: Escape reloads the whole scene (the Android back button reports
// as Escape too), G fails the current level and H completes it.
class SceneDebugger : public Platform::Component {
protected:
    void OnUpdate() override;

private:
    void DetectDebugInput();
    void DetectResetScene();
    void DetectResetLevel();
};

}  // namespace ProjectHelper
