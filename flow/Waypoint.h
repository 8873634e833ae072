#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

#include <vector>

namespace Skyhoist {

class EnemyUnit;
class SquadMember;
class UnitSpawner;

// One stop of a level's route. Entering it starts its spawners; it counts the
// enemies they bring and becomes clear once all of them are defeated.
class Waypoint : public Platform::Component {
public:
    void EnterWaypoint();
    bool IsClear() const { return _isClear; }
    int SquadMemberAmount() const { return _squadMemberAmount; }
    Platform::Vec3 EnemyUnitsPosition() const;

    void OnEnemyDefeated(EnemyUnit& enemy);
    void OnSquadMemberDefeated(SquadMember& squadMember);

    static void DeclareFields(Platform::FieldDeclarations<Waypoint>& fields);

protected:
    void OnEnable() override { RegisterEvents(); }
    void OnDisable() override { UnregisterEvents(); }

private:
    void RegisterEvents();
    void UnregisterEvents();
    bool IsOwnEnemy(const EnemyUnit& enemy) const;

    std::vector<Platform::Ref<UnitSpawner>> _squadMemberSpawners;
    std::vector<Platform::Ref<UnitSpawner>> _enemyUnitSpawners;
    Platform::Ref<Platform::Transform> _enemyUnitsPosition;
    float _squadMemberSpawnCD = 1.0f;
    float _enemyUnitSpawnCD = 0.25f;
    float _squadMemberSpawnDelay = 0.25f;
    float _enemyUnitSpawnDelay = 0.5f;
    int _enemyUnitAmount = 0;
    bool _isEnter = false;
    bool _isClear = false;
    int _squadMemberAmount = 0;
};

}  // namespace Skyhoist
