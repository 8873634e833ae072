#include "enemies/EnemyHumanBaseState.h"

#include "enemies/EnemyHumanStateMachine.h"

#include <utility>

namespace Skyhoist {

void EnemyHumanBaseState::SwitchState(std::shared_ptr<EnemyHumanBaseState> newState) {
    // The machine may hold the only owner of this state: keep it alive until
    // the switch is over.
    const std::shared_ptr<EnemyHumanBaseState> leaving = _stateMachine.CurrentState();
    OnStateExit();
    _stateMachine.SetCurrentState(newState);
    if (newState) {
        newState->OnStateEnter();
    }
}

}  // namespace Skyhoist
