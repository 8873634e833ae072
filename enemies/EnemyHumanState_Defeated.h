#pragma once

#include "enemies/EnemyHumanBaseState.h"

namespace Skyhoist {

// The end of a human enemy: its ragdoll has taken over and nothing is left to do.
class EnemyHumanState_Defeated final : public EnemyHumanBaseState {
public:
    using EnemyHumanBaseState::EnemyHumanBaseState;

    std::string_view StateName() const override { return "Defeated"; }
    void OnStateEnter() override {}
    void OnStateUpdate() override {}
    void OnStateExit() override {}
    void CheckSwitchStates() override {}
};

}  // namespace Skyhoist
