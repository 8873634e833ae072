/*
 * Turns the enemy toward its target and flies one reused bullet at it. Entering the state caches
 * the enemy's transforms and ranges and makes the bullet hidden; each update then faces the
 * target, checks or searches for one, points the arm, moves the shot and, once it has landed and
 * the interval has run out, fires again. Arm, flight and landing test share one aim point, set
 * only when a target is found or a shot is fired, so a shot goes to where the head was.
 */
#include "enemies/EnemyHumanState_Shooting.h"

#include "enemies/EnemyHuman.h"
#include "enemies/EnemyHumanStateMachine.h"
#include "platform/diagnostics/DebugLog.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/FrameClock.h"
#include "squad/ShooterBullet.h"

#include <algorithm>
#include <span>

namespace Skyhoist {

namespace {

// Frame times are sums of float steps; an interval within this of its end is over.
constexpr float IntervalTolerance = 1e-5f;

}  // namespace

EnemyHumanState_Shooting::EnemyHumanState_Shooting(EnemyHumanStateMachine& stateMachine,
                                                   EnemyHumanStateFactory& stateFactory)
    : EnemyHumanBaseState(stateMachine, stateFactory) {}

void EnemyHumanState_Shooting::OnStateEnter() {
    _brain = StateMachine().Brain();
    if (!_brain) {
        return;
    }
    EnemyHuman& brain = *_brain;
    _enemyHumanTransform = brain.GetTransform();
    _headTransform = brain.HeadTransform();
    _leftHandAimTarget = brain.LeftHandAimTarget();
    _leftHandTransform = brain.LeftHandTransform();
    _bulletSpeedRange = brain.BulletSpeedRange();

    if (Skyhoist::AnimationControl* animation = brain.AnimationControl()) {
        animation->TryPlayAnimation(brain.ClipNameIdleHolding());
    }
    if (Skyhoist::RagdollMapper* mapper = brain.RagdollMapper()) {
        mapper->RagdollToggle(true);
    }

    Platform::Transform* hand = _leftHandTransform.Get();
    // Without a template or a hand no bullet is made; the enemy still turns, but OnStateUpdate
    // stops at the empty bullet reference.
    if (brain.BulletTemplate() && hand) {
        Platform::SceneObject& copy =
            MakeShooterBullet(*brain.BulletTemplate(), brain.GetTransform());
        _bullet = copy.GetComponent<Bullet>();
        if (Bullet* bullet = _bullet.Get()) {
            bullet->InitializeBullet(*hand, _bulletSpeedRange, brain.BulletCollidableLayer());
        } else {
            Platform::DebugLog::Write("EnemyHuman '" + brain.GetTransform().GetPath() +
                                      "': its bullet template has no Bullet; it will not fire");
        }
        copy.SetActive(false);
    }

    _detectSquadMemberRadius = brain.DetectSquadMemberRadius();
    _squadMemberLayer = brain.SquadMemberLayer();
}

void EnemyHumanState_Shooting::OnStateUpdate() {
    if (!_brain || !_enemyHumanTransform) {
        return;
    }
    FaceTarget();
    Platform::Transform* head = _headTransform.Get();
    // ValidateSquadMember stands last because it can change the target and run a physics query:
    // off the screen the enemy neither searches nor drops its target. The steps below rely on its
    // true result.
    if (!head || !_bullet || !_brain->IsInScreen(*head) || !ValidateSquadMember()) {
        ShowBullet(false);
        return;
    }
    AimArm();
    Bullet& bullet = *_bullet.Get();
    bullet.MoveToAimPosition(_currentAimingPosition);
    if (!ShotLanded()) {
        return;  // still flying
    }
    // Time adds up only while the shot is down, so the interval starts at the landing, not the
    // firing. With the tolerance a sum of 1.999995 passes as 2 seconds, while 1.9999 waits another
    // frame.
    _counter += _brain->Time().DeltaTime();
    if (_counter + IntervalTolerance < SHOT_INTERVAL) {
        ShowBullet(false);
        return;
    }
    Fire();
}

void EnemyHumanState_Shooting::OnStateExit() { ShowBullet(false); }

// Runs before the target is checked, so a target found in this update is faced from the next one
// on.
void EnemyHumanState_Shooting::FaceTarget() {
    const SquadMember* target = _squadMember.Get();
    const Platform::Transform* targetHead = target ? HeadOf(*target) : nullptr;
    const Platform::Vec3 lookPoint =
        targetHead ? targetHead->GetPosition() : _brain->HelicopterPosition();
    Platform::Transform& self = *_enemyHumanTransform.Get();
    self.LookAt(lookPoint);
    // Turns about the vertical only: it stands on the ground whatever it faces.
    self.SetLocalEulerAngles({0.0f, self.GetLocalEulerAngles().y, 0.0f});
}

// Puts the aim target one unit from the hand toward the aim point: a hand at (0, 1, 0) and an aim
// point at (0, 1, 8) give (0, 1, 1).
void EnemyHumanState_Shooting::AimArm() const {
    Platform::Transform* aimTarget = _leftHandAimTarget.Get();
    const Platform::Transform* hand = _leftHandTransform.Get();
    if (!aimTarget || !hand) {
        return;
    }
    const Platform::Vec3 handPosition = hand->GetPosition();
    aimTarget->SetPosition(handPosition +
                           Platform::Normalize(_currentAimingPosition - handPosition));
}

bool EnemyHumanState_Shooting::ShotLanded() const {
    const Bullet& bullet = *_bullet.Get();
    return bullet.IsHit() || glm::distance(bullet.GetTransform().GetPosition(),
                                           _currentAimingPosition) < LANDED_DISTANCE;
}

// Needs the target and head that ValidateSquadMember confirmed earlier in the same update; neither
// is tested again here.
void EnemyHumanState_Shooting::Fire() {
    _counter = 0.0f;
    ShowBullet(true);
    _currentAimingPosition = HeadOf(*_squadMember.Get())->GetPosition();
    Bullet& bullet = *_bullet.Get();
    bullet.ResetAimPosition(_currentAimingPosition);
    bullet.ResetBulletSpeed(_bulletSpeedRange);
}

bool EnemyHumanState_Shooting::ValidateSquadMember() {
    if (const SquadMember* target = _squadMember.Get()) {
        // A target with no head left to aim at is dropped like a defeated one.
        if (!target->IsDefeated() && HeadOf(*target)) {
            return true;
        }
        // The search for another target waits until the next update; false makes the caller hide
        // the bullet in this one.
        _squadMember = nullptr;
        return false;
    }
    SquadMember* found = FindSquadMember();
    if (!found) {
        return false;
    }
    _squadMember = found;
    // Showing and aiming the bullet here lets the caller move it in this same update, without
    // waiting for the interval.
    ShowBullet(true);
    _currentAimingPosition = HeadOf(*found)->GetPosition();
    _bullet.Get()->ResetAimPosition(_currentAimingPosition);
    return true;
}

// Takes the first fitting member in the order the query lists colliders, not the nearest one.
SquadMember* EnemyHumanState_Shooting::FindSquadMember() {
    const Platform::Transform* hand = _leftHandTransform.Get();
    if (!hand) {
        return nullptr;
    }
    const int count = Platform::PhysicsWorld::Of(_brain->GetScene())
                          .OverlapSphere(hand->GetPosition(), _detectSquadMemberRadius,
                                         _squadMemberLayer, std::span{_detectColliders});
    // Keeps the loop inside the fixed array: a count of 14 reads 10 entries, a negative one reads
    // none.
    const int visited = std::clamp(count, 0, static_cast<int>(DETECT_CAPACITY));
    for (int i = 0; i < visited; ++i) {
        const Platform::Collider* collider = _detectColliders[static_cast<std::size_t>(i)];
        SquadMember* member =
            collider ? collider->GetSceneObject().GetComponentInParent<SquadMember>() : nullptr;
        if (member && member->IsOnLadder() && !member->IsDefeated() && HeadOf(*member)) {
            return member;
        }
    }
    return nullptr;
}

void EnemyHumanState_Shooting::ShowBullet(bool shown) const {
    if (Bullet* bullet = _bullet.Get()) {
        bullet->GetSceneObject().SetActive(shown);
    }
}

}  // namespace Skyhoist
