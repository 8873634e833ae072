/*
 * Moves a squad member's right-hand aim target, frame by frame, to a grip point on a ladder rung
 * and hands over to the ladder-holding state once it is there. Entry stores the targets, rung,
 * offset and speed taken from the brain; the later methods work from those stored values and get
 * the grip from GripPoint. Exit toggles the ragdoll on and drops the aim rigs to zero weight.
 */
#include "squad/SquadMemberState_Jumping.h"

#include "squad/SquadMember.h"
#include "squad/SquadMemberStateFactory.h"
#include "squad/SquadMemberStateMachine.h"

#include <glm/geometric.hpp>

namespace Skyhoist {

void SquadMemberState_Jumping::OnStateEnter() {
    const SquadMember* brain = StateMachine().Brain();
    if (!brain) {
        return;
    }
    _headAimTarget = brain->HeadAimTarget();
    _leftHandAimTarget = brain->LeftHandAimTarget();
    _rightHandAimTarget = brain->RightHandAimTarget();
    _holdingLadder = brain->HoldingLadder();
    _holdingOffset = brain->LadderOffset();
    _jumpSpeed = brain->JumpSpeed();
    _handShakeParticle = brain->HandShakeParticle();
    // Its own end state: a jump that runs out plays once more, then the default.
    if (Skyhoist::AnimationControl* control = brain->AnimationControl()) {
        control->TryPlayAnimation(brain->ClipNameJump(), brain->ClipNameJump());
    }
}

// Leaves `grip` unwritten when the rung is gone, so callers must test the result before they read
// it.
bool SquadMemberState_Jumping::GripPoint(Platform::Vec3& grip) const {
    const Platform::Transform* rung = _holdingLadder.Get();
    if (!rung) {
        return false;
    }
    grip = rung->GetPosition() + _holdingOffset;
    return true;
}

void SquadMemberState_Jumping::OnStateUpdate() {
    Platform::Vec3 grip;
    if (!GripPoint(grip)) {
        return;
    }
    // Used below without a null test, since GripPoint has just resolved the same reference.
    const Platform::Transform* rung = _holdingLadder.Get();
    if (Platform::Transform* head = _headAimTarget.Get()) {
        head->SetPosition(rung->GetPosition());
    }
    if (Platform::Transform* leftHand = _leftHandAimTarget.Get()) {
        leftHand->SetPosition(rung->GetPosition());
    }
    // A distance per frame, not per second.
    if (Platform::Transform* rightHand = _rightHandAimTarget.Get()) {
        rightHand->SetPosition(Platform::MoveTowards(rightHand->GetPosition(), grip, _jumpSpeed));
    }
}

void SquadMemberState_Jumping::CheckSwitchStates() {
    const Platform::Transform* rightHand = _rightHandAimTarget.Get();
    Platform::Vec3 grip;
    if (!rightHand || !GripPoint(grip)) {
        return;
    }
    const Platform::Vec3 gap = rightHand->GetPosition() - grip;
    // Squared lengths are compared, so no root is needed: a gap of (0.03, 0.04, 0) gives 0.0025
    // and switches, while (0.1, 0.1, 0) gives 0.02 and does not.
    if (glm::dot(gap, gap) <= REACHED_SQUARED_DISTANCE) {
        SwitchState(StateFactory().HoldingLadder());
    }
}

// Also runs when a hit cuts the jump short, so a defeated soldier still grips.
void SquadMemberState_Jumping::OnStateExit() {
    const SquadMember* brain = StateMachine().Brain();
    if (!brain) {
        return;
    }
    if (Skyhoist::RagdollMapper* mapper = brain->RagdollMapper()) {
        mapper->RagdollToggle(true);
    }
    if (Platform::Rig* rig = brain->HeadAimRig()) {
        rig->SetWeight(0.0f);
    }
    if (Platform::Rig* rig = brain->ArmRig()) {
        rig->SetWeight(0.0f);
    }
    // The ragdoll and rig changes above come before this test, so they still happen when the rung
    // is gone.
    Platform::Vec3 grip;
    if (!GripPoint(grip)) {
        return;
    }
    // Closes the gap that is left: at most about 0.1 units after a full jump, possibly more after
    // one cut short.
    if (Platform::Transform* rightHand = _rightHandAimTarget.Get()) {
        rightHand->SetPosition(grip);
    }
    if (Platform::ParticleSystem* particle = _handShakeParticle.Get()) {
        particle->GetTransform().SetPosition(grip);
        particle->Play();
    }
}

}  // namespace Skyhoist
