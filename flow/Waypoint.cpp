/*
 * Starts two groups of spawners on entry and counts down from the totals they report as defeat
 * events arrive. Listening follows enabling and disabling, but both handlers ignore events until
 * EnterWaypoint has run. The last of its own enemies to fall marks the waypoint clear and
 * announces it, once.
 */
#include "flow/Waypoint.h"

#include "core/EventCollection.h"
#include "enemies/EnemyUnit.h"
#include "enemies/UnitSpawner.h"

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(Waypoint, "Waypoint");

void Waypoint::DeclareFields(Platform::FieldDeclarations<Waypoint>& fields) {
    fields.Add("_squadMemberSpawners", &Waypoint::_squadMemberSpawners);
    fields.Add("_enemyUnitSpawners", &Waypoint::_enemyUnitSpawners);
    fields.Add("_enemyUnitsPosition", &Waypoint::_enemyUnitsPosition).Required();
    fields.Add("_squadMemberSpawnCD", &Waypoint::_squadMemberSpawnCD).Range(0.0f, 60.0f);
    fields.Add("_enemyUnitSpawnCD", &Waypoint::_enemyUnitSpawnCD).Range(0.0f, 60.0f);
    fields.Add("_squadMemberSpawnDelay", &Waypoint::_squadMemberSpawnDelay).Range(0.0f, 60.0f);
    fields.Add("_enemyUnitSpawnDelay", &Waypoint::_enemyUnitSpawnDelay).Range(0.0f, 60.0f);
}

void Waypoint::RegisterEvents() {
    EventCollection::enemyDefeated.AddListener<&Waypoint::OnEnemyDefeated>(this);
    EventCollection::squadMemberDefeated.AddListener<&Waypoint::OnSquadMemberDefeated>(this);
}

void Waypoint::UnregisterEvents() {
    EventCollection::enemyDefeated.RemoveListener<&Waypoint::OnEnemyDefeated>(this);
    EventCollection::squadMemberDefeated.RemoveListener<&Waypoint::OnSquadMemberDefeated>(this);
}

void Waypoint::EnterWaypoint() {
    _squadMemberAmount = 0;
    for (const auto& spawner : _squadMemberSpawners) {
        // An empty link is skipped and adds nothing to the total.
        if (UnitSpawner* s = spawner.Get()) {
            _squadMemberAmount += s->SpawnObjects(_squadMemberSpawnCD, _squadMemberSpawnDelay);
        }
    }
    _enemyUnitAmount = 0;
    for (const auto& spawner : _enemyUnitSpawners) {
        if (UnitSpawner* s = spawner.Get()) {
            _enemyUnitAmount += s->SpawnObjects(_enemyUnitSpawnCD, _enemyUnitSpawnDelay);
        }
    }
    // Set after both totals are complete, so on a first entry no defeat is subtracted from a
    // half-built count.
    _isEnter = true;
}

Platform::Vec3 Waypoint::EnemyUnitsPosition() const {
    const Platform::Transform* marker = _enemyUnitsPosition.Get();
    return marker ? marker->GetPosition() : GetTransform().GetPosition();
}

// Defeat events are shared by all waypoints, so the spawners are asked whether the enemy is
// theirs; without this, another stop's enemies would lower the count.
bool Waypoint::IsOwnEnemy(const EnemyUnit& enemy) const {
    for (const auto& spawner : _enemyUnitSpawners) {
        const UnitSpawner* s = spawner.Get();
        if (s && s->IsContainObject(enemy.GetSceneObject())) {
            return true;
        }
    }
    return false;
}

void Waypoint::OnEnemyDefeated(EnemyUnit& enemy) {
    if (!_isEnter || _isClear || !IsOwnEnemy(enemy)) {
        return;
    }
    _enemyUnitAmount -= 1;
    if (_enemyUnitAmount <= 0) {
        // Set before the event, so listeners see IsClear() as true and later defeats return early.
        // With two enemies, the first defeat leaves 1 and the second reaches 0 and lands here.
        _isClear = true;
        EventCollection::waypointClear.Invoke(*this);
    }
}

void Waypoint::OnSquadMemberDefeated(SquadMember&) {
    if (_isEnter) {
        _squadMemberAmount -= 1;  // whichever waypoint the member came from
    }
}

}  // namespace Skyhoist
