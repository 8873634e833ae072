#include "enemies/EnemyHumanStateMachine.h"

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(EnemyHumanStateMachine, "EnemyHumanStateMachine");

void EnemyHumanStateMachine::InitializeStateMachine(EnemyHuman& brain) {
    _brain = &brain;
    _stateFactor.emplace(*this);
    _defaultState = _stateFactor->Shooting();
    _currentState = _defaultState;
    _currentState->OnStateEnter();
    _currentStateName = _currentState->StateName();
}

void EnemyHumanStateMachine::UpdateState() {
    if (!_currentState) {
        return;  // not started yet
    }
    // Held for the update: a state may be replaced while it runs.
    const std::shared_ptr<EnemyHumanBaseState> state = _currentState;
    state->OnStateUpdate();
    state->CheckSwitchStates();
    _currentStateName = _currentState->StateName();
}

void EnemyHumanStateMachine::Defeated() {
    if (!_stateFactor) {
        return;  // defeated before its first frame: no state to leave
    }
    if (_currentState) {
        _currentState->OnStateExit();
    }
    _currentState = _stateFactor->Defeated();
    _currentState->OnStateEnter();
}

}  // namespace Skyhoist
