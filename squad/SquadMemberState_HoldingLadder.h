#pragma once

#include "enemies/EnemyUnit.h"
#include "platform/maths/Maths.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "squad/Bullet.h"
#include "squad/SquadMemberBaseState.h"

#include <array>
#include <cstddef>

namespace Skyhoist {

class SquadMember;

// Hanging from the rung and firing at enemies in reach, one bullet reused
// shot after shot, until a hit ends it.
class SquadMemberState_HoldingLadder final : public SquadMemberBaseState {
public:
    static constexpr std::size_t DETECT_CAPACITY = 10;
    // A shot that comes this close to its aim point is over.
    static constexpr float SHOT_ARRIVED_DISTANCE = 0.1f;

    using SquadMemberBaseState::SquadMemberBaseState;

    std::string_view StateName() const override { return "Holding_Ladder"; }
    void OnStateEnter() override;
    void OnStateUpdate() override;
    void OnStateExit() override;
    void CheckSwitchStates() override {}

    // The enemy being shot at, or null.
    EnemyUnit* Enemy() const { return _enemy.Get(); }
    Bullet* GetBullet() const { return _bullet.Get(); }

private:
    void MakeBullet(const SquadMember& brain);
    bool ValidateEnemy();
    EnemyUnit* FindEnemy();
    void NextShot();
    void ShowBullet(bool shown) const;
    void ReleaseEnemy();

    Platform::Ref<Platform::Transform> _leftHandTransform;
    Platform::Ref<Platform::Transform> _leftHandAimTarget;
    Platform::Ref<Platform::Transform> _holdingLadder;
    Platform::Ref<EnemyUnit> _enemy;
    Platform::Ref<Platform::Transform> _currentAimingTransform;
    Platform::Ref<Bullet> _bullet;
    Platform::Vec2 _bulletSpeedRange{0.0f};
    std::array<Platform::Collider*, DETECT_CAPACITY> _detectColliders{};
    float _detectEnemyRadius = 0.0f;
    Platform::LayerBits _enemyLayer{};
};

}  // namespace Skyhoist
