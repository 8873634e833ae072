/*
 * Carries out a state's own change to the next: exit, install, enter.
 */
#include "squad/SquadMemberBaseState.h"

#include "squad/SquadMemberStateMachine.h"

#include <utility>

namespace Skyhoist {

void SquadMemberBaseState::SwitchState(std::shared_ptr<SquadMemberBaseState> newState) {
    OnStateExit();
    // Taken before the move empties newState, which must not be null.
    SquadMemberBaseState& entered = *newState;
    _stateMachine.SetCurrentState(std::move(newState));
    entered.OnStateEnter();
}

}  // namespace Skyhoist
