#pragma once

#include "enemies/EnemyHumanBaseState.h"

#include <memory>

namespace Skyhoist {

// Makes a fresh state object bound to one machine at every transition.
class EnemyHumanStateFactory {
public:
    explicit EnemyHumanStateFactory(EnemyHumanStateMachine& stateMachine)
        : _stateMachine(stateMachine) {}

    std::shared_ptr<EnemyHumanBaseState> Shooting();
    std::shared_ptr<EnemyHumanBaseState> Defeated();

private:
    EnemyHumanStateMachine& _stateMachine;
};

}  // namespace Skyhoist
