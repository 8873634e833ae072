#pragma once

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "squad/SquadMemberBaseState.h"

namespace Skyhoist {

class SquadMember;

// On the ground, waving and turning to face the helicopter, until picked up.
class SquadMemberState_Waving final : public SquadMemberBaseState {
public:
    using SquadMemberBaseState::SquadMemberBaseState;

    std::string_view StateName() const override { return "Waving"; }
    void OnStateEnter() override;
    void OnStateUpdate() override;
    void OnStateExit() override;
    void CheckSwitchStates() override;

private:
    Platform::Ref<SquadMember> _brain;
    Platform::Ref<Platform::Transform> _squadMemberTransform;
};

}  // namespace Skyhoist
