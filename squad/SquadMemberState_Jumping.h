#pragma once

#include "platform/effects/ParticleSystem.h"
#include "platform/maths/Maths.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "squad/SquadMemberBaseState.h"

namespace Skyhoist {

// The leap onto the rung the helicopter handed over: the head and left hand
// look at the rung while the right hand's target travels to the grip.
class SquadMemberState_Jumping final : public SquadMemberBaseState {
public:
    // The right hand counts as on the grip within 0.1 world units.
    static constexpr float REACHED_SQUARED_DISTANCE = 0.01f;

    using SquadMemberBaseState::SquadMemberBaseState;

    std::string_view StateName() const override { return "Jumping"; }
    void OnStateEnter() override;
    void OnStateUpdate() override;
    void OnStateExit() override;
    void CheckSwitchStates() override;

private:
    // The rung's world position plus the grip offset.
    bool GripPoint(Platform::Vec3& grip) const;

    Platform::Ref<Platform::Transform> _headAimTarget;
    Platform::Ref<Platform::Transform> _leftHandAimTarget;
    Platform::Ref<Platform::Transform> _rightHandAimTarget;
    Platform::Ref<Platform::Transform> _holdingLadder;
    Platform::Vec3 _holdingOffset{0.0f};
    float _jumpSpeed = 0.0f;
    Platform::Ref<Platform::ParticleSystem> _handShakeParticle;
};

}  // namespace Skyhoist
