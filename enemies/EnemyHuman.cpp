/*
 * Carries a soldier from its first frame to its fall. Setup prepares the ragdoll and its mapper,
 * then starts the state machine, which OnUpdate drives from there on. Hits drain health in
 * TakeDamage, and the one that uses it up swaps the animated body for the ragdoll, pushes it and
 * moves the machine to its defeated state. An event subscription, held while the component is
 * enabled, keeps the helicopter's position current.
 */
#include "enemies/EnemyHuman.h"

#include "core/EventCollection.h"
#include "enemies/EnemyHumanStateMachine.h"

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(EnemyHuman, "EnemyHuman");

void EnemyHuman::DeclareFields(Platform::FieldDeclarations<EnemyHuman>& fields) {
    DeclareBaseFields(fields);
    fields.Add("_animated", &EnemyHuman::_animated).Required();
    fields.Add("_ragdollObj", &EnemyHuman::_ragdollObj).Required();
    fields.Add("_pelvisBody", &EnemyHuman::_pelvisBody).Required();
    fields.Add("_enemyRenderer", &EnemyHuman::_enemyRenderer);
    fields.Add("_stateMachine", &EnemyHuman::_stateMachine).Required();
    fields.Add("_animationControl", &EnemyHuman::_animationControl).Required();
    fields.Add("_ragdollMapper", &EnemyHuman::_ragdollMapper).Required();
    fields.Add("_defeatedEffectTemplate", &EnemyHuman::_defeatedEffectTemplate);
    fields.Add("_hitForceFactor", &EnemyHuman::_hitForceFactor).Range(100.0f, 1000.0f);
    fields.Add("_detectSquadMemberRadius", &EnemyHuman::_detectSquadMemberRadius)
        .Range(10.0f, 50.0f);
    fields.Add("_squadMemberLayer", &EnemyHuman::_squadMemberLayer);
    fields.Add("_bulletCollidableLayer", &EnemyHuman::_bulletCollidableLayer);
    fields.Add("_bulletTemplate", &EnemyHuman::_bulletTemplate).Required();
    fields.Add("_bulletSpeedRange", &EnemyHuman::_bulletSpeedRange).Range(0.0f, 1000.0f).Ordered();
    fields.Add("_headAimTarget", &EnemyHuman::_headAimTarget);
    fields.Add("_leftHandAimTarget", &EnemyHuman::_leftHandAimTarget).Required();
    fields.Add("_rightHandAimTarget", &EnemyHuman::_rightHandAimTarget);
    fields.Add("_headTransform", &EnemyHuman::_headTransform).Required();
    fields.Add("_leftHandTransform", &EnemyHuman::_leftHandTransform).Required();
    fields.Add("_clipWaving", &EnemyHuman::_clipWaving);
    fields.Add("_clipJump", &EnemyHuman::_clipJump);
    fields.Add("_clipForwardFlip", &EnemyHuman::_clipForwardFlip);
    fields.Add("_clipLoopFlip", &EnemyHuman::_clipLoopFlip);
    fields.Add("_clipClimbingLadder", &EnemyHuman::_clipClimbingLadder);
    fields.Add("_clipIdleHolding", &EnemyHuman::_clipIdleHolding).Required();
    fields.Add("_headAimRig", &EnemyHuman::_headAimRig);
    fields.Add("_armRig", &EnemyHuman::_armRig);
}

std::string_view EnemyHuman::ClipName(const Platform::ClipPtr& clip) {
    return clip ? std::string_view{clip->Name()} : std::string_view{};
}

// Runs from OnEnable and is undone by UnregisterEvents from OnDisable, so the two must name the
// same event and method. While disabled, the enemy keeps the last position it heard.
void EnemyHuman::RegisterEvents() {
    EventCollection::helicopterMove.AddListener<&EnemyHuman::UpdateHeliPosition>(this);
}

void EnemyHuman::UnregisterEvents() {
    EventCollection::helicopterMove.RemoveListener<&EnemyHuman::UpdateHeliPosition>(this);
}

// The cached value that HelicopterPosition hands out; it is the origin until the first event
// arrives.
void EnemyHuman::UpdateHeliPosition(Platform::Vec3 helicopterPosition) {
    _helicopterPosition = helicopterPosition;
}

void EnemyHuman::InitializeEnemy() {
    // The shared humanoid body carries its ragdoll shown; a standing enemy keeps
    // it hidden until the hit that fells it.
    if (!IsDefeated()) {
        if (Platform::SceneObject* ragdoll = _ragdollObj.Get()) {
            ragdoll->SetActive(false);
        }
    }
    if (Skyhoist::RagdollMapper* mapper = _ragdollMapper.Get()) {
        mapper->InitializeRagdollMapper();
        mapper->RagdollToggle(false);
    }
    if (EnemyHumanStateMachine* machine = _stateMachine.Get()) {
        machine->InitializeStateMachine(*this);
        // A hit can defeat the enemy before this first frame, when the machine has no factory yet
        // and ignores Defeated. Initializing has just entered Shooting, so the defeat is repeated
        // here to leave it.
        if (IsDefeated()) {
            machine->Defeated();  // felled before it ever stood
        }
    }
}

void EnemyHuman::OnUpdate() {
    if (EnemyHumanStateMachine* machine = _stateMachine.Get()) {
        machine->UpdateState();
    }
}

void EnemyHuman::TakeDamage(float damage, Platform::Vec3 hitPoint, Platform::Vec3 hitDirection) {
    // Without this, later hits on a fallen enemy would push the ragdoll again and re-enter the
    // defeated state.
    if (IsDefeated()) {
        return;
    }
    _currentHealth -= damage;
    // Exactly zero counts as defeat: from 10 health, a hit of 4 leaves 6 and returns, while a hit
    // of 10 goes on.
    if (_currentHealth > 0.0f) {
        return;
    }
    DefeatCheck();
    CastDefeatEffect(hitPoint, hitDirection);
}

void EnemyHuman::DefeatCheck() { EnemyUnit::DefeatCheck(); }

void EnemyHuman::CastDefeatEffect(Platform::Vec3, Platform::Vec3 hitDirection) {
    if (Platform::SceneObject* animated = _animated.Get()) {
        animated->SetActive(false);
    }
    if (Platform::SceneObject* ragdoll = _ragdollObj.Get()) {
        ragdoll->SetActive(true);
    }
    if (Platform::RigidBody* pelvis = _pelvisBody.Get()) {
        // The direction keeps its length, so a faster bullet pushes harder: 2 units of travel at a
        // factor of 500 give an impulse of 1000.
        pelvis->AddImpulse(hitDirection * _hitForceFactor);
    }
    if (EnemyHumanStateMachine* machine = _stateMachine.Get()) {
        machine->Defeated();
    }
}

}  // namespace Skyhoist
