/*
 * Polls the keyboard once per update and turns key presses into requests. Escape goes straight to
 * the engine, while the level shortcuts just raise shared events and leave the work to listeners.
 */
#include "flow/SceneDebugger.h"

#include "core/EventCollection.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

SKYHOIST_REGISTER_COMPONENT(ProjectHelper::SceneDebugger, "SceneDebugger");

namespace ProjectHelper {

using Platform::Key;
using Skyhoist::EventCollection;

void SceneDebugger::OnUpdate() { DetectDebugInput(); }

void SceneDebugger::DetectDebugInput() {
    // The two checks are independent, so Escape and H pressed in one frame both act, the reload
    // being requested first.
    DetectResetScene();
    DetectResetLevel();
}

void SceneDebugger::DetectResetScene() {
    Platform::Engine& engine = GetScene().GetEngine();
    if (engine.Input().GetKeyDown(Key::Escape)) {
        // Passing the current scene's own name makes this load a restart.
        engine.LoadScene(GetScene().GetName());
    }
}

// G wins over H when both go down in one frame: only one level shortcut per frame.
void SceneDebugger::DetectResetLevel() {
    const Platform::InputState& input = GetScene().GetEngine().Input();
    if (input.GetKeyDown(Key::G)) {
        EventCollection::debugRetry.Invoke();
    } else if (input.GetKeyDown(Key::H)) {
        EventCollection::debugNextLevel.Invoke();
    }
}

}  // namespace ProjectHelper
