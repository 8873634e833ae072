#pragma once

#include <memory>
#include <string_view>

namespace Skyhoist {

class EnemyHumanStateMachine;
class EnemyHumanStateFactory;

// One state of a human enemy. The machine owns the state it runs; a state
// keeps plain references to its machine and factory, which outlive it.
class EnemyHumanBaseState {
public:
    EnemyHumanBaseState(EnemyHumanStateMachine& stateMachine, EnemyHumanStateFactory& stateFactory)
        : _stateMachine(stateMachine), _stateFactory(stateFactory) {}
    virtual ~EnemyHumanBaseState() = default;
    EnemyHumanBaseState(const EnemyHumanBaseState&) = delete;
    EnemyHumanBaseState& operator=(const EnemyHumanBaseState&) = delete;

    virtual std::string_view StateName() const = 0;
    virtual void OnStateEnter() = 0;
    virtual void OnStateUpdate() = 0;
    virtual void OnStateExit() = 0;
    virtual void CheckSwitchStates() = 0;

    // Leaves this state for newState, which the machine then runs.
    void SwitchState(std::shared_ptr<EnemyHumanBaseState> newState);

    EnemyHumanStateMachine& StateMachine() const { return _stateMachine; }
    EnemyHumanStateFactory& StateFactory() const { return _stateFactory; }

private:
    EnemyHumanStateMachine& _stateMachine;
    EnemyHumanStateFactory& _stateFactory;
};

}  // namespace Skyhoist
