/*
 * Builds a new state on each call, handing it the machine and this factory by reference, so both
 * must outlive the state.
 */
#include "enemies/EnemyHumanStateFactory.h"

#include "enemies/EnemyHumanState_Defeated.h"
#include "enemies/EnemyHumanState_Shooting.h"

namespace Skyhoist {

std::shared_ptr<EnemyHumanBaseState> EnemyHumanStateFactory::Shooting() {
    return std::make_shared<EnemyHumanState_Shooting>(_stateMachine, *this);
}

std::shared_ptr<EnemyHumanBaseState> EnemyHumanStateFactory::Defeated() {
    return std::make_shared<EnemyHumanState_Defeated>(_stateMachine, *this);
}

}  // namespace Skyhoist
