#pragma once

#include "enemies/EnemyHumanBaseState.h"
#include "enemies/EnemyHumanStateFactory.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Skyhoist {

class EnemyHuman;

// Runs a human enemy's states. It has no frame callback of its own: its
// EnemyHuman starts it on its first frame and updates it once a frame.
class EnemyHumanStateMachine : public Platform::Component {
public:
    // Starts in "Shooting".
    void InitializeStateMachine(EnemyHuman& brain);
    void UpdateState();
    // Leaves the current state for "Defeated" at once.
    void Defeated();

    EnemyHuman* Brain() const { return _brain; }
    const std::shared_ptr<EnemyHumanBaseState>& CurrentState() const { return _currentState; }
    void SetCurrentState(std::shared_ptr<EnemyHumanBaseState> value) {
        _currentState = std::move(value);
    }
    // The name as of the last update, as the editor shows it.
    std::string_view CurrentStateName() const { return _currentStateName; }

    static void DeclareFields(Platform::FieldDeclarations<EnemyHumanStateMachine>&) {}

private:
    std::string _currentStateName;
    std::optional<EnemyHumanStateFactory> _stateFactor;
    std::shared_ptr<EnemyHumanBaseState> _defaultState;
    std::shared_ptr<EnemyHumanBaseState> _currentState;
    // The enemy on the same object tree; it outlives its machine's use.
    EnemyHuman* _brain = nullptr;
};

}  // namespace Skyhoist
