#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace Skyhoist {

class Helicopter;
class Waypoint;

// The route of one level: enters the first waypoint on its first frame, the
// next one whenever one becomes clear, reports the whole route clear, and
// decides whether an empty ladder ends the level.
class GameLogicController : public Platform::Component {
public:
    void OnWaypointClear(Waypoint& clearedWaypoint);
    void OnSquadMemberOnLadderAllDefeated();

    Waypoint* CurrentWaypoint() const { return _currentWaypoint.Get(); }
    int CurrentWaypointIndex() const { return _currentWaypointIndex; }

    static void DeclareFields(Platform::FieldDeclarations<GameLogicController>& fields);

protected:
    void OnEnable() override { RegisterEvents(); }
    void OnDisable() override { UnregisterEvents(); }
    void OnFirstFrame() override;

private:
    // Its level is being torn down: it plays no more.
    bool IsLeaving() const;
    void RegisterEvents();
    void UnregisterEvents();
    Waypoint* WaypointAt(int index) const;

    std::vector<Platform::Ref<Waypoint>> _waypointArray;
    // The level's helicopter; no route rule reads it.
    Platform::Ref<Helicopter> _helicopter;
    Platform::Ref<Waypoint> _currentWaypoint;
    int _currentWaypointIndex = 0;
};

}  // namespace Skyhoist
