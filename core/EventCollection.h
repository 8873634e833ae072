#pragma once

#include "core/GameEvent.h"

#include "platform/maths/Maths.h"

namespace Skyhoist {

class SquadMember;
class EnemyUnit;
class Waypoint;

// Every game-wide channel, named after the moment it announces. Each channel's name is
// its member name, so an event log can tell them apart.
class EventCollection {
public:
    EventCollection() = delete;

    static GameEvent<> gameStart;
    static GameEvent<> gameComplete;
    static GameEvent<> gameFail;
    static GameEvent<> pressStartButton;
    static GameEvent<> pressNextLevelButton;
    static GameEvent<> pressRetryButton;
    static GameEvent<> debugRetry;
    static GameEvent<> debugNextLevel;
    static GameEvent<Platform::Vec3> helicopterMove;
    static GameEvent<Platform::Vec3> lastAvailableLadderYMove;
    static GameEvent<int> squadMemberAmountUpdate;
    static GameEvent<SquadMember&> squadMemberDefeated;
    static GameEvent<EnemyUnit&> enemyDefeated;
    static GameEvent<Waypoint&> waypointClear;
    static GameEvent<Waypoint&> moveToNextWaypoint;
    static GameEvent<> nextWaypointEnter;
    static GameEvent<> waypointsAllClear;
    static GameEvent<> squadMembersOnLadderAllDefeated;
    static GameEvent<> squadMembersAllDefeated;
};

}  // namespace Skyhoist
