#include "flow/GameLogicController.h"

#include "core/EventCollection.h"
#include "flow/Waypoint.h"
#include "helicopter/Helicopter.h"
#include "platform/diagnostics/DebugLog.h"

#include <algorithm>

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(GameLogicController, "GameLogicController");

void GameLogicController::DeclareFields(Platform::FieldDeclarations<GameLogicController>& fields) {
    fields.Add("_waypointArray", &GameLogicController::_waypointArray);
    fields.Add("_helicopter", &GameLogicController::_helicopter);
}

void GameLogicController::RegisterEvents() {
    EventCollection::waypointClear.AddListener<&GameLogicController::OnWaypointClear>(this);
    EventCollection::squadMembersOnLadderAllDefeated
        .AddListener<&GameLogicController::OnSquadMemberOnLadderAllDefeated>(this);
}

void GameLogicController::UnregisterEvents() {
    EventCollection::waypointClear.RemoveListener<&GameLogicController::OnWaypointClear>(this);
    EventCollection::squadMembersOnLadderAllDefeated
        .RemoveListener<&GameLogicController::OnSquadMemberOnLadderAllDefeated>(this);
}

// Turns an index outside the array, or an entry that refers to nothing, into null, so callers need
// just one check.
Waypoint* GameLogicController::WaypointAt(int index) const {
    const bool inside = index >= 0 && index < static_cast<int>(_waypointArray.size());
    return inside ? _waypointArray[static_cast<std::size_t>(index)].Get() : nullptr;
}

void GameLogicController::OnFirstFrame() {
    _currentWaypoint = WaypointAt(_currentWaypointIndex);
    if (Waypoint* first = _currentWaypoint.Get()) {
        first->EnterWaypoint();
    }
}

// A retry or a next level builds the new level while the old one lives out its last
// frame. Whatever still happens in the old one (an enemy falling to a shot already in
// flight) must neither fly the new level's helicopter on nor end the new level.
bool GameLogicController::IsLeaving() const { return GetSceneObject().IsPendingDestroy(); }

void GameLogicController::OnWaypointClear(Waypoint& clearedWaypoint) {
    if (IsLeaving()) {
        return;
    }
    // Only this route's waypoints count: a clear in the old level must not move the new
    // route on. It then advances from its own index.
    const bool ours = std::any_of(_waypointArray.begin(), _waypointArray.end(),
                                  [&](const auto& w) { return w.Get() == &clearedWaypoint; });
    if (!ours) {
        return;
    }
    const int last = std::max(static_cast<int>(_waypointArray.size()) - 1, 0);
    _currentWaypointIndex = std::clamp(_currentWaypointIndex + 1, 0, last);
    _currentWaypoint = WaypointAt(_currentWaypointIndex);
    const bool anyUncleared = std::any_of(_waypointArray.begin(), _waypointArray.end(),
                                          [](const auto& w) { return w && !w->IsClear(); });
    if (anyUncleared) {
        // A missing route entry stalls the route; it must not complete the level.
        if (Waypoint* current = _currentWaypoint.Get()) {
            current->EnterWaypoint();
            EventCollection::moveToNextWaypoint.Invoke(*current);
        }
        return;
    }
    EventCollection::waypointsAllClear.Invoke();
}

void GameLogicController::OnSquadMemberOnLadderAllDefeated() {
    if (IsLeaving()) {
        return;
    }
    const Waypoint* current = _currentWaypoint.Get();
    const int amount = current ? current->SquadMemberAmount() : 0;
    Platform::DebugLog::Write("OnSquadMemberOnLadderAllDefeated_" + std::to_string(amount));
    if (amount > 0) {
        return;
    }
    EventCollection::squadMembersAllDefeated.Invoke();
}

}  // namespace Skyhoist
