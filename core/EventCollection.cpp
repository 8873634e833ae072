/*
 * Gives the game-wide channels their storage and names. They are built during static
 * initialisation, whose order across source files is not fixed, so a static object elsewhere
 * should not subscribe from its constructor.
 */
#include "core/EventCollection.h"

namespace Skyhoist {

// All channels are defined here, in catalogue order, so they are built in that order.
GameEvent<> EventCollection::gameStart{"gameStart"};
GameEvent<> EventCollection::gameComplete{"gameComplete"};
GameEvent<> EventCollection::gameFail{"gameFail"};
GameEvent<> EventCollection::pressStartButton{"pressStartButton"};
GameEvent<> EventCollection::pressNextLevelButton{"pressNextLevelButton"};
GameEvent<> EventCollection::pressRetryButton{"pressRetryButton"};
GameEvent<> EventCollection::debugRetry{"debugRetry"};
GameEvent<> EventCollection::debugNextLevel{"debugNextLevel"};
GameEvent<Platform::Vec3> EventCollection::helicopterMove{"helicopterMove"};
GameEvent<Platform::Vec3> EventCollection::lastAvailableLadderYMove{"lastAvailableLadderYMove"};
GameEvent<int> EventCollection::squadMemberAmountUpdate{"squadMemberAmountUpdate"};
// The class is only declared here. Code that raises this channel needs its full definition,
// because ToEventPayload asks whether it derives from Component. Listeners get the object itself,
// not a copy.
GameEvent<SquadMember&> EventCollection::squadMemberDefeated{"squadMemberDefeated"};
GameEvent<EnemyUnit&> EventCollection::enemyDefeated{"enemyDefeated"};
GameEvent<Waypoint&> EventCollection::waypointClear{"waypointClear"};
GameEvent<Waypoint&> EventCollection::moveToNextWaypoint{"moveToNextWaypoint"};
GameEvent<> EventCollection::nextWaypointEnter{"nextWaypointEnter"};
GameEvent<> EventCollection::waypointsAllClear{"waypointsAllClear"};
GameEvent<> EventCollection::squadMembersOnLadderAllDefeated{"squadMembersOnLadderAllDefeated"};
GameEvent<> EventCollection::squadMembersAllDefeated{"squadMembersAllDefeated"};

}  // namespace Skyhoist
