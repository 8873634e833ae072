/*
 * Ties one soldier's parts to the engine's callbacks: the first frame sets up the ragdoll mapper,
 * state machine and animation control, and later callbacks run them. Outside calls mostly leave
 * data behind for the states to read: the helicopter's position, the rung to hold, the push of a
 * hit. A hit goes further and forces the defeated state at once, so whatever that state reads has
 * to be stored first.
 */
#include "squad/SquadMember.h"

#include "core/EventCollection.h"
#include "squad/SquadMemberStateMachine.h"

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(SquadMember, "SquadMember");

void SquadMember::DeclareFields(Platform::FieldDeclarations<SquadMember>& fields) {
    fields.Add("_animated", &SquadMember::_animated).Required();
    fields.Add("_pelvisBody", &SquadMember::_pelvisBody).Required();
    fields.Add("_stateMachine", &SquadMember::_stateMachine).Required();
    fields.Add("_animationControl", &SquadMember::_animationControl).Required();
    fields.Add("_ragdollMapper", &SquadMember::_ragdollMapper).Required();
    fields.Add("_handShakeParticle", &SquadMember::_handShakeParticle).Required();
    fields.Add("_callinHelpCollider", &SquadMember::_callinHelpCollider).Required();
    fields.Add("_squadMemberRenderer", &SquadMember::_squadMemberRenderer).Required();
    fields.Add("_squadMemberMaterial", &SquadMember::_squadMemberMaterial);
    fields.Add("_defeatedMaterial", &SquadMember::_defeatedMaterial);
    fields.Add("_hitForceFactor", &SquadMember::_hitForceFactor).Range(0.0f, 1e5f);
    // Measured from the left hand, where the ladder state centres its search, not from the
    // soldier's root.
    fields.Add("_detectEnemyRadius", &SquadMember::_detectEnemyRadius).Range(0.0f, 1000.0f);
    fields.Add("_enemyLayer", &SquadMember::_enemyLayer);
    fields.Add("_bulletCollidableLayer", &SquadMember::_bulletCollidableLayer);
    fields.Add("_bulletTemplate", &SquadMember::_bulletTemplate).Required();
    fields.Add("_bulletSpeedRange", &SquadMember::_bulletSpeedRange).Range(0.001f, 1e4f).Ordered();
    fields.Add("_headAimTarget", &SquadMember::_headAimTarget).Required();
    fields.Add("_leftHandAimTarget", &SquadMember::_leftHandAimTarget).Required();
    fields.Add("_rightHandAimTarget", &SquadMember::_rightHandAimTarget).Required();
    fields.Add("_headTransform", &SquadMember::_headTransform).Required();
    fields.Add("_leftHandTransform", &SquadMember::_leftHandTransform).Required();
    fields.Add("_rightHandTransform", &SquadMember::_rightHandTransform).Required();
    fields.Add("_clipWaving", &SquadMember::_clipWaving).Required();
    fields.Add("_clipJump", &SquadMember::_clipJump).Required();
    fields.Add("_clipForwardFlip", &SquadMember::_clipForwardFlip);
    fields.Add("_clipLoopFlip", &SquadMember::_clipLoopFlip);
    fields.Add("_clipClimbingLadder", &SquadMember::_clipClimbingLadder);
    fields.Add("_clipIdleHolding", &SquadMember::_clipIdleHolding).Required();
    fields.Add("_headAimRig", &SquadMember::_headAimRig).Required();
    fields.Add("_armRig", &SquadMember::_armRig).Required();
    fields.Add("_jumpSpeed", &SquadMember::_jumpSpeed).Range(0.001f, 1000.0f);
    // In the rung's own space: it becomes the local position of the right hand's target once that
    // is parented to the rung.
    fields.Add("_ladderOffset", &SquadMember::_ladderOffset).Range(-10.0f, 10.0f);
}

std::string_view SquadMember::ClipName(const Platform::ClipPtr& clip) {
    // The view owns no characters, so don't keep it longer than the clip.
    return clip ? std::string_view(clip->Name()) : std::string_view();
}

void SquadMember::RegisterEvents() {
    EventCollection::helicopterMove.AddListener<&SquadMember::UpdateHeliPosition>(this);
}

void SquadMember::UnregisterEvents() {
    EventCollection::helicopterMove.RemoveListener<&SquadMember::UpdateHeliPosition>(this);
}

void SquadMember::UpdateHeliPosition(Platform::Vec3 helicopterPosition) {
    // Stays zero until the first event, and keeps its last value while the soldier is disabled and
    // not listening.
    _helicopterPosition = helicopterPosition;
}

void SquadMember::InitializeSquadMember() {
    if (Skyhoist::RagdollMapper* mapper = _ragdollMapper.Get()) {
        mapper->InitializeRagdollMapper();
        // Mapping stays off until the ladder state switches it on.
        mapper->RagdollToggle(false);
    }
    if (SquadMemberStateMachine* machine = _stateMachine.Get()) {
        machine->InitializeStateMachine(*this);
    }
    if (Skyhoist::AnimationControl* control = _animationControl.Get()) {
        control->InitializeDefaultState(ClipNameWaving());
    }
}

// Runs for the whole life of the soldier, also after defeat.
void SquadMember::UpdateSquadMember() {
    // States go first, so a clip requested by a state this frame is known before the animator is
    // updated.
    if (SquadMemberStateMachine* machine = _stateMachine.Get()) {
        machine->UpdateState();
    }
    if (Skyhoist::AnimationControl* control = _animationControl.Get()) {
        control->UpdateAnimator();
    }
}

void SquadMember::OnLateUpdate() {
    if (Skyhoist::RagdollMapper* mapper = _ragdollMapper.Get()) {
        mapper->PostUpdateIKBody();
    }
}

void SquadMember::DetectedByHeli(Platform::Transform& holdingLadder) {
    _isDetectedByHeli = true;
    // The ladder state reads the rung once, on entry; a later change here would not move the
    // hand's target.
    _holdingLadder = holdingLadder;
    if (Platform::Collider* collider = _callinHelpCollider.Get()) {
        collider->SetEnabled(false);
    }
}

void SquadMember::TakeDamage(float, Platform::Vec3, Platform::Vec3 hitDirection) {
    // Later hits change nothing: the first push is kept and the event is raised once.
    if (_isDefeated) {
        return;
    }
    // Set before anything is called, so a hit arriving from a listener returns above.
    _isDefeated = true;
    // A fallen soldier calls for no pick-up: the helicopter would count it aboard for
    // good, and with that count the ladder would never empty nor the level end.
    if (Platform::Collider* collider = _callinHelpCollider.Get()) {
        collider->SetEnabled(false);
    }
    // Used as a velocity change: factor 500 and direction (0, 0, 1) give (0, 0, 500), whatever the
    // pelvis weighs.
    _hitForce = _hitForceFactor * hitDirection;
    // A NaN or infinite direction would otherwise reach the physics body; the soldier then drops
    // without a push.
    if (!Platform::IsFinite(_hitForce)) {
        _hitForce = Platform::Vec3{0.0f};
    }
    if (SquadMemberStateMachine* machine = _stateMachine.Get()) {
        // Entering the defeated state reads the push, so it must be final by now.
        machine->Defeated();
    }
    // Last, so listeners find the soldier already marked defeated and its state switched.
    EventCollection::squadMemberDefeated.Invoke(*this);
}

}  // namespace Skyhoist
