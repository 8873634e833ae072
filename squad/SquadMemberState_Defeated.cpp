#include "squad/SquadMemberState_Defeated.h"

#include "squad/SquadMember.h"
#include "squad/SquadMemberStateMachine.h"

namespace Skyhoist {

void SquadMemberState_Defeated::OnStateEnter() {
    const SquadMember* brain = StateMachine().Brain();
    if (!brain) {
        return;
    }
    // The right hand's target goes back under the hand, off the rung.
    Platform::Transform* rightHandAimTarget = brain->RightHandAimTarget();
    if (Platform::Transform* rightHand = brain->RightHandTransform();
        rightHand && rightHandAimTarget) {
        rightHandAimTarget->SetParent(rightHand, true);
        rightHandAimTarget->SetLocalPosition(Platform::Vec3{0.0f});
    }
    if (Platform::SceneObject* animated = brain->Animated()) {
        animated->SetActive(false);
    }
    if (Platform::MeshRenderer* renderer = brain->SquadMemberRenderer()) {
        renderer->SetEnabled(true);
    }
    // A velocity change: the pelvis's mass is ignored.
    if (Platform::RigidBody* pelvis = brain->PelvisBody()) {
        pelvis->AddVelocityChange(brain->HitForce());
    }
}

}  // namespace Skyhoist
