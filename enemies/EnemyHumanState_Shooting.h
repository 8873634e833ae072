#pragma once

#include "enemies/EnemyHumanBaseState.h"
#include "platform/maths/Maths.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "squad/Bullet.h"
#include "squad/SquadMember.h"

#include <array>
#include <cstddef>

namespace Skyhoist {

class EnemyHuman;

// Faces the target, or the helicopter when there is none, and fires one bullet
// at a time at the head of a squad member hanging on the ladder: the first shot
// at once, each further one two seconds after the last one landed. Fires only
// while the enemy's head is on the screen.
class EnemyHumanState_Shooting final : public EnemyHumanBaseState {
public:
    static constexpr std::size_t DETECT_CAPACITY = 10;
    // Seconds from a landed shot to the next.
    static constexpr float SHOT_INTERVAL = 2.0f;
    // A shot this close to its aim point has landed.
    static constexpr float LANDED_DISTANCE = 0.1f;

    EnemyHumanState_Shooting(EnemyHumanStateMachine& stateMachine,
                             EnemyHumanStateFactory& stateFactory);

    std::string_view StateName() const override { return "Shooting"; }
    void OnStateEnter() override;
    void OnStateUpdate() override;
    void OnStateExit() override;
    void CheckSwitchStates() override {}

    // The current target, or null.
    SquadMember* Target() const { return _squadMember.Get(); }
    Bullet* ShotBullet() const { return _bullet.Get(); }

private:
    void FaceTarget();
    void AimArm() const;
    // Whether the shot has reached its aim point or struck something.
    bool ShotLanded() const;
    void Fire();
    bool ValidateSquadMember();
    SquadMember* FindSquadMember();
    void ShowBullet(bool shown) const;
    static Platform::Transform* HeadOf(const SquadMember& member) { return member.HeadTransform(); }

    EnemyHuman* _brain = nullptr;
    Platform::Ref<Platform::Transform> _enemyHumanTransform;
    Platform::Ref<Platform::Transform> _headTransform;
    Platform::Ref<Platform::Transform> _leftHandTransform;
    Platform::Ref<Platform::Transform> _leftHandAimTarget;
    Platform::Ref<SquadMember> _squadMember;
    Platform::Vec3 _currentAimingPosition{0.0f};
    Platform::Ref<Bullet> _bullet;
    Platform::Vec2 _bulletSpeedRange{0.0f};
    std::array<Platform::Collider*, DETECT_CAPACITY> _detectColliders{};
    float _detectSquadMemberRadius = 0.0f;
    Platform::LayerBits _squadMemberLayer{};
    float _counter = 0.0f;
};

}  // namespace Skyhoist
