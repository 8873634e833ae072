#include "squad/SquadMemberState_HoldingLadder.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "squad/ShooterBullet.h"
#include "squad/SquadMember.h"
#include "squad/SquadMemberStateMachine.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <span>

namespace Skyhoist {

void SquadMemberState_HoldingLadder::OnStateEnter() {
    SquadMember* brain = StateMachine().Brain();
    if (!brain) {
        return;
    }
    brain->SetIsOnLadder(true);
    // Replaces the jump's chain.
    if (Skyhoist::AnimationControl* control = brain->AnimationControl()) {
        control->TryPlayAnimation(brain->ClipNameIdleHolding());
    }
    // Switching it on again captures the body's root pose anew.
    if (Skyhoist::RagdollMapper* mapper = brain->RagdollMapper()) {
        mapper->RagdollToggle(true);
    }
    _holdingLadder = brain->HoldingLadder();
    // From now on the right hand's target rides with the rung.
    Platform::Transform* rightHandAimTarget = brain->RightHandAimTarget();
    if (rightHandAimTarget && _holdingLadder) {
        rightHandAimTarget->SetParent(_holdingLadder.Get(), true);
        rightHandAimTarget->SetLocalPosition(brain->LadderOffset());
    }
    _leftHandAimTarget = brain->LeftHandAimTarget();
    _leftHandTransform = brain->LeftHandTransform();
    _bulletSpeedRange = brain->BulletSpeedRange();
    MakeBullet(*brain);
    _detectEnemyRadius = brain->DetectEnemyRadius();
    _enemyLayer = brain->EnemyLayer();
}

// The soldier's one bullet, made once and reused for every shot.
void SquadMemberState_HoldingLadder::MakeBullet(const SquadMember& brain) {
    const Platform::TemplatePtr& bulletTemplate = brain.BulletTemplate();
    Platform::Transform* castTransform = _leftHandTransform.Get();
    if (!bulletTemplate || !castTransform) {
        return;
    }
    Platform::SceneObject& bulletObject = MakeShooterBullet(*bulletTemplate, brain.GetTransform());
    Bullet* bullet = bulletObject.GetComponentInChildren<Bullet>(true);
    if (!bullet) {
        bulletObject.SetActive(false);
        return;
    }
    _bullet = bullet;
    bullet->InitializeBullet(*castTransform, _bulletSpeedRange, brain.BulletCollidableLayer());
    ShowBullet(false);
}

void SquadMemberState_HoldingLadder::ShowBullet(bool shown) const {
    if (Bullet* bullet = _bullet.Get()) {
        bullet->GetSceneObject().SetActive(shown);
    }
}

void SquadMemberState_HoldingLadder::OnStateUpdate() {
    if (!ValidateEnemy()) {
        ShowBullet(false);
        return;
    }
    const Platform::Transform* leftHand = _leftHandTransform.Get();
    const Platform::Transform* aim = _currentAimingTransform.Get();
    if (!leftHand || !aim) {
        return;
    }
    // The left hand points along the line of fire.
    if (Platform::Transform* leftHandAimTarget = _leftHandAimTarget.Get()) {
        const Platform::Vec3 from = leftHand->GetPosition();
        leftHandAimTarget->SetPosition(from + Platform::Normalize(aim->GetPosition() - from));
    }
    Bullet* bullet = _bullet.Get();
    if (!bullet) {
        return;
    }
    bullet->MoveToAimTransform();
    const float left = glm::distance(bullet->GetTransform().GetPosition(), aim->GetPosition());
    if (!bullet->IsHit() && left >= SHOT_ARRIVED_DISTANCE) {
        return;  // still in flight
    }
    NextShot();
}

// No pause between shots: the next leaves in the frame the last one ended.
void SquadMemberState_HoldingLadder::NextShot() {
    ShowBullet(false);
    EnemyUnit* enemy = _enemy.Get();
    _currentAimingTransform = enemy ? enemy->AimingPosition() : nullptr;
    Platform::Transform* aim = _currentAimingTransform.Get();
    Bullet* bullet = _bullet.Get();
    if (!aim) {
        ReleaseEnemy();  // nothing left to aim at on it; search again next frame
        return;
    }
    if (bullet) {
        bullet->ResetTarget(*aim);
        bullet->ResetBulletSpeed(_bulletSpeedRange);
    }
    ShowBullet(true);
}

bool SquadMemberState_HoldingLadder::ValidateEnemy() {
    if (const EnemyUnit* enemy = _enemy.Get()) {
        if (enemy->IsDefeated()) {
            _enemy = nullptr;  // dropped; the search waits for the next frame
            return false;
        }
        if (!_currentAimingTransform) {
            NextShot();  // the aim point went away under a live enemy
        }
        return static_cast<bool>(_currentAimingTransform);
    }
    EnemyUnit* found = FindEnemy();
    if (!found) {
        return false;
    }
    _enemy = found;
    _currentAimingTransform = found->AimingPosition();
    Platform::Transform* aim = _currentAimingTransform.Get();
    if (!aim) {
        ReleaseEnemy();
        return false;
    }
    ShowBullet(true);
    // The first shot at an enemy keeps the speed drawn last.
    if (Bullet* bullet = _bullet.Get()) {
        bullet->ResetTarget(*aim);
    }
    return true;
}

// The first enemy in the query's own order that is free to take: a human enemy
// is shot at by one soldier at a time, anything else by any number.
EnemyUnit* SquadMemberState_HoldingLadder::FindEnemy() {
    const Platform::Transform* leftHand = _leftHandTransform.Get();
    if (!leftHand) {
        return nullptr;
    }
    const SquadMember* brain = StateMachine().Brain();
    if (!brain) {
        return nullptr;
    }
    const int found = Platform::PhysicsWorld::Of(brain->GetScene())
                          .OverlapSphere(leftHand->GetPosition(), _detectEnemyRadius, _enemyLayer,
                                         std::span<Platform::Collider*>(_detectColliders));
    const int count = std::clamp(found, 0, static_cast<int>(DETECT_CAPACITY));
    for (int i = 0; i < count; ++i) {
        const Platform::Collider* collider = _detectColliders[static_cast<std::size_t>(i)];
        EnemyUnit* enemy =
            collider ? collider->GetSceneObject().GetComponentInParent<EnemyUnit>() : nullptr;
        if (!enemy || enemy->IsDefeated() || (enemy->IsBeingAimed() && enemy->IsHuman())) {
            continue;
        }
        if (!enemy->AimingPosition()) {
            continue;  // nowhere on it to aim at
        }
        enemy->SetIsBeingAimed(true);
        return enemy;
    }
    return nullptr;
}

void SquadMemberState_HoldingLadder::ReleaseEnemy() {
    if (EnemyUnit* enemy = _enemy.Get()) {
        enemy->SetIsBeingAimed(false);
    }
    _enemy = nullptr;
    _currentAimingTransform = nullptr;
}

// Left only at defeat. The bullet goes out of sight with the soldier's aim,
// rather than hanging in mid-air where the last shot was.
void SquadMemberState_HoldingLadder::OnStateExit() {
    if (EnemyUnit* enemy = _enemy.Get()) {
        enemy->SetIsBeingAimed(false);
    }
    ShowBullet(false);
}

}  // namespace Skyhoist
