#pragma once

#include "squad/SquadMemberBaseState.h"

namespace Skyhoist {

// Final: the animated body is hidden and the ragdoll shown and pushed by the hit.
class SquadMemberState_Defeated final : public SquadMemberBaseState {
public:
    using SquadMemberBaseState::SquadMemberBaseState;

    std::string_view StateName() const override { return "Defeated"; }
    void OnStateEnter() override;
    void OnStateUpdate() override {}
    void OnStateExit() override {}
    void CheckSwitchStates() override {}
};

}  // namespace Skyhoist
