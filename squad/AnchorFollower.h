#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace Skyhoist {

class SquadMember;

// Ties a soldier's ragdoll to its grip: every physics step the kinematic
// anchor that holds the ragdoll's right hand moves to the followed transform
// (the right hand's aim target, which rides on the rung while hanging). At
// defeat the anchor lets go of the hand, so the ragdoll falls.
class AnchorFollower : public Platform::Component {
public:
    bool IsReleased() const { return _isReleased; }

    static void DeclareFields(Platform::FieldDeclarations<AnchorFollower>& fields);

protected:
    void OnPhysicsStep() override;

private:
    void Release();

    Platform::Ref<Platform::RigidBody> _anchor;
    Platform::Ref<Platform::Transform> _followed;
    Platform::Ref<SquadMember> _squadMember;
    bool _isReleased = false;
};

}  // namespace Skyhoist
