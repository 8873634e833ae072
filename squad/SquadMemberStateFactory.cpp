/*
 * Builds the soldier's states on request, giving each one references to the machine and to this
 * factory, so a state can ask for its own successor. Both must therefore outlive every state made
 * here.
 */
#include "squad/SquadMemberStateFactory.h"

#include "squad/SquadMemberState_Defeated.h"
#include "squad/SquadMemberState_HoldingLadder.h"
#include "squad/SquadMemberState_Jumping.h"
#include "squad/SquadMemberState_Waving.h"

namespace Skyhoist {

std::shared_ptr<SquadMemberBaseState> SquadMemberStateFactory::Waving() {
    return std::make_shared<SquadMemberState_Waving>(_stateMachine, *this);
}

std::shared_ptr<SquadMemberBaseState> SquadMemberStateFactory::Jumping() {
    return std::make_shared<SquadMemberState_Jumping>(_stateMachine, *this);
}

// Starts with no enemy and no bullet; it tries to make its bullet on entry.
std::shared_ptr<SquadMemberBaseState> SquadMemberStateFactory::HoldingLadder() {
    return std::make_shared<SquadMemberState_HoldingLadder>(_stateMachine, *this);
}

std::shared_ptr<SquadMemberBaseState> SquadMemberStateFactory::Defeated() {
    return std::make_shared<SquadMemberState_Defeated>(_stateMachine, *this);
}

}  // namespace Skyhoist
