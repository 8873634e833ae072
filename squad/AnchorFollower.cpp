/*
 * Copies the followed transform's pose onto the anchor each physics step until the squad member is
 * defeated or gone, when a one-way latch ends the following and the anchor's joints are disabled.
 */
#include "squad/AnchorFollower.h"

#include "platform/physics/Joint.h"
#include "platform/scene/SceneObject.h"
#include "squad/SquadMember.h"

#include <vector>

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(AnchorFollower, "AnchorFollower");

void AnchorFollower::DeclareFields(Platform::FieldDeclarations<AnchorFollower>& fields) {
    fields.Add("_anchor", &AnchorFollower::_anchor).Required();
    fields.Add("_followed", &AnchorFollower::_followed).Required();
    fields.Add("_squadMember", &AnchorFollower::_squadMember).Required();
}

void AnchorFollower::OnPhysicsStep() {
    if (_isReleased) {
        return;
    }
    const SquadMember* squadMember = _squadMember.Get();
    // A member that no longer resolves counts as defeated, so its ragdoll is not left hanging.
    if (!squadMember || squadMember->IsDefeated()) {
        Release();
        return;
    }
    Platform::RigidBody* anchor = _anchor.Get();
    const Platform::Transform* followed = _followed.Get();
    if (anchor && followed) {
        anchor->MovePosition(followed->GetPosition());
        anchor->MoveRotation(followed->GetRotation());
    }
}

// Switches off the joints the ragdoll hangs by; once, at defeat.
void AnchorFollower::Release() {
    // Set before the anchor is looked up, so the following ends for good even if the anchor is
    // already gone.
    _isReleased = true;
    if (Platform::RigidBody* anchor = _anchor.Get()) {
        std::vector<Platform::Joint*> joints;
        anchor->GetSceneObject().GetComponents(joints);
        for (Platform::Joint* joint : joints) {
            joint->SetEnabled(false);
        }
    }
}

}  // namespace Skyhoist
