#pragma once

#include <memory>
#include <string_view>

namespace Skyhoist {

class SquadMemberStateFactory;
class SquadMemberStateMachine;

// One state of a soldier. A state reads everything from the machine's brain,
// and only its own CheckSwitchStates moves the machine on.
class SquadMemberBaseState {
public:
    SquadMemberBaseState(SquadMemberStateMachine& stateMachine,
                         SquadMemberStateFactory& stateFactory)
        : _stateMachine(stateMachine), _stateFactory(stateFactory) {}
    virtual ~SquadMemberBaseState() = default;
    SquadMemberBaseState(const SquadMemberBaseState&) = delete;
    SquadMemberBaseState& operator=(const SquadMemberBaseState&) = delete;

    virtual std::string_view StateName() const = 0;
    virtual void OnStateEnter() = 0;
    virtual void OnStateUpdate() = 0;
    virtual void OnStateExit() = 0;
    virtual void CheckSwitchStates() = 0;

protected:
    SquadMemberStateMachine& StateMachine() const { return _stateMachine; }
    SquadMemberStateFactory& StateFactory() const { return _stateFactory; }

    // Leaves this state for newState. The machine keeps this state alive until
    // the check that called it has returned.
    void SwitchState(std::shared_ptr<SquadMemberBaseState> newState);

private:
    SquadMemberStateMachine& _stateMachine;
    SquadMemberStateFactory& _stateFactory;
};

}  // namespace Skyhoist
