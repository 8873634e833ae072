#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "squad/SquadMemberBaseState.h"
#include "squad/SquadMemberStateFactory.h"

#include <memory>
#include <optional>
#include <string>

namespace Skyhoist {

class SquadMember;

// Holds a soldier's current state and runs it once a frame for its brain, the
// SquadMember beside it, which also forces the defeated state on a hit.
class SquadMemberStateMachine : public Platform::Component {
public:
    void InitializeStateMachine(SquadMember& brain);
    void UpdateState();
    // Leaves whatever state is current for the defeated one, at once.
    void Defeated();

    // Null before InitializeStateMachine or once the brain is gone.
    SquadMember* Brain() const { return _brain.Get(); }
    SquadMemberBaseState* CurrentState() const { return _currentState.get(); }
    void SetCurrentState(std::shared_ptr<SquadMemberBaseState> value);
    // The current state's name as of the last update, for debugging.
    const std::string& CurrentStateName() const { return _currentStateName; }

    static void DeclareFields(Platform::FieldDeclarations<SquadMemberStateMachine>& fields);

private:
    std::string _currentStateName;
    std::optional<SquadMemberStateFactory> _stateFactor;
    std::shared_ptr<SquadMemberBaseState> _defaultState;
    std::shared_ptr<SquadMemberBaseState> _currentState;
    Platform::Ref<SquadMember> _brain;
    // The state just replaced, kept until the call that replaced it is over.
    std::shared_ptr<SquadMemberBaseState> _replacedState;
};

}  // namespace Skyhoist
