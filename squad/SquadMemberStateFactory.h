#pragma once

#include <memory>

namespace Skyhoist {

class SquadMemberBaseState;
class SquadMemberStateMachine;

// Makes a fresh state object for every transition; states are never reused.
class SquadMemberStateFactory {
public:
    explicit SquadMemberStateFactory(SquadMemberStateMachine& stateMachine)
        : _stateMachine(stateMachine) {}

    std::shared_ptr<SquadMemberBaseState> Waving();
    std::shared_ptr<SquadMemberBaseState> Jumping();
    std::shared_ptr<SquadMemberBaseState> HoldingLadder();
    std::shared_ptr<SquadMemberBaseState> Defeated();

private:
    SquadMemberStateMachine& _stateMachine;
};

}  // namespace Skyhoist
