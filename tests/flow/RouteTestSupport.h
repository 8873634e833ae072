#pragma once

#include "tests/enemies/SpawnerTestSupport.h"

#include "platform/scene/SceneObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace Skyhoist {
class UnitSpawner;
class Waypoint;
}  // namespace Skyhoist

namespace FlowTesting {

struct WaypointSetup {
    std::string name = "Waypoint";
    std::vector<EnemyTesting::SpawnerSetup> squadSpawners = {};
    std::vector<EnemyTesting::SpawnerSetup> enemySpawners = {};
    // False keeps the waypoint's default pauses and waits; true sets all four to 0, so
    // every unit comes within a few frames.
    bool instantSpawns = true;
    // Adds a link to nothing to both spawner lists.
    bool withMissingSpawner = false;
    Platform::Vec3 enemyUnitsPosition{0.0f, 0.0f, 8.0f};
};

// A waypoint with one spawner of `enemies` enemies and one of `squadMembers` members,
// each with exactly as many stored positions.
WaypointSetup SimpleWaypoint(std::string name, int enemies, int squadMembers = 0);

// "Waypoint" at the root, its marker "Enemy Units Position", then its spawners.
Platform::TemplatePtr MakeWaypoint(const WaypointSetup& setup);
// "Level" with a route controller over the waypoints in order; `missingEntryAt` puts a link
// to nothing at that place of the route.
Platform::TemplatePtr MakeRoute(const std::vector<WaypointSetup>& waypoints,
                                int missingEntryAt = -1);

Skyhoist::Waypoint& WaypointNamed(const Platform::SceneObject& level, std::string_view name);
Skyhoist::UnitSpawner& SpawnerNamed(const Skyhoist::Waypoint& waypoint, std::string_view name);
// Defeats the spawner's first copy that is still standing; false when there is none.
bool DefeatNextEnemy(const Skyhoist::UnitSpawner& spawner);

}  // namespace FlowTesting
