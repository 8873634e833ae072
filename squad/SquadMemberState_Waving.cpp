/*
 * Keeps a soldier turned towards the helicopter and passes to the jumping state once the brain
 * reports the soldier detected. The brain and its transform are looked up on entry and held as
 * references, which the later methods test before use.
 */
#include "squad/SquadMemberState_Waving.h"

#include "squad/SquadMember.h"
#include "squad/SquadMemberStateFactory.h"
#include "squad/SquadMemberStateMachine.h"

namespace Skyhoist {

void SquadMemberState_Waving::OnStateEnter() {
    _brain = StateMachine().Brain();
    SquadMember* brain = _brain.Get();
    if (!brain) {
        return;
    }
    _squadMemberTransform = brain->GetTransform();
    if (Skyhoist::AnimationControl* control = brain->AnimationControl()) {
        control->TryPlayAnimation(brain->ClipNameWaving());
    }
}

void SquadMemberState_Waving::OnStateUpdate() {
    const SquadMember* brain = _brain.Get();
    Platform::Transform* self = _squadMemberTransform.Get();
    if (!brain || !self) {
        return;
    }
    // Only the turn about the vertical axis, so the soldier never tilts.
    self->LookAt(brain->HelicopterPosition());
    // Reads back the yaw that LookAt has just set, so it must come second.
    self->SetLocalEulerAngles(Platform::Vec3{0.0f, self->GetLocalEulerAngles().y, 0.0f});
}

void SquadMemberState_Waving::OnStateExit() {
    // Clears the flag that triggered the switch, so that a later return to waving does not jump at
    // once on an old detection.
    if (SquadMember* brain = _brain.Get()) {
        brain->SetIsDetectedByHeli(false);
    }
}

void SquadMemberState_Waving::CheckSwitchStates() {
    const SquadMember* brain = _brain.Get();
    if (brain && brain->IsDetectedByHeli()) {
        SwitchState(StateFactory().Jumping());
    }
}

}  // namespace Skyhoist
