/*
 * Passes each frame to the current state, first its update and then its switch check. A state
 * changes itself through SetCurrentState, while a defeat replaces it from outside.
 */
#include "squad/SquadMemberStateMachine.h"

#include "squad/SquadMember.h"

#include <utility>

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(SquadMemberStateMachine, "SquadMemberStateMachine");

// Everything it holds is set by its brain at run time.
void SquadMemberStateMachine::DeclareFields(Platform::FieldDeclarations<SquadMemberStateMachine>&) {
}

void SquadMemberStateMachine::InitializeStateMachine(SquadMember& brain) {
    // States reach the soldier through Brain(), so this comes before the first one is entered.
    _brain = brain;
    _stateFactor.emplace(*this);
    _defaultState = _stateFactor->Waving();
    _currentState = _defaultState;
    _currentState->OnStateEnter();
    _currentStateName = _currentState->StateName();
}

void SquadMemberStateMachine::UpdateState() {
    if (!_currentState) {
        return;  // not initialised yet
    }
    _currentState->OnStateUpdate();
    _currentState->CheckSwitchStates();
    // The check has returned, so a state that switched itself out can now be destroyed.
    _replacedState.reset();
    _currentStateName = _currentState->StateName();
}

void SquadMemberStateMachine::Defeated() {
    if (!_currentState) {
        return;
    }
    // Exit comes first, so the ladder state frees its enemy and hides its bullet before the
    // ragdoll is pushed.
    _currentState->OnStateExit();
    SetCurrentState(_stateFactor->Defeated());
    _currentState->OnStateEnter();
}

void SquadMemberStateMachine::SetCurrentState(std::shared_ptr<SquadMemberBaseState> value) {
    _replacedState = std::move(_currentState);
    _currentState = std::move(value);
}

}  // namespace Skyhoist
