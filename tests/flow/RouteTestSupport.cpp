/*
 * Builds waypoint and route templates for tests in code, and finds the waypoints and spawners of
 * the instantiated scene by name. Components refer to other objects by node number, so the
 * builders hand out numbers in the order in which nodes are laid down: a parent first, then each
 * child with its whole subtree. A running counter carries the next free number from one spawner or
 * waypoint to the next, and it must stay in step with the nodes really added, or the links after
 * that point would name the wrong objects.
 */
#include "tests/flow/RouteTestSupport.h"

#include "enemies/EnemyUnit.h"
#include "enemies/UnitSpawner.h"
#include "flow/Waypoint.h"
#include "platform/fields/ComponentType.h"

#include <stdexcept>

namespace FlowTesting {
namespace {

// The name must belong to a registered component, because the lookup result is dereferenced
// directly.
const Platform::ComponentType& TypeOf(std::string_view name) {
    return *Platform::ComponentRegistry::Instance().Find(name);
}

void Set(Platform::ComponentRecipe& recipe, std::string_view field, Platform::FieldValue value) {
    recipe.values.push_back({recipe.type->FindField(field), std::move(value)});
}

// The 2 stands for the waypoint itself and its marker child. Missing spawners are left out, since
// they add a link but no node.
int NodeCount(const WaypointSetup& setup) {
    const auto spawners = setup.squadSpawners.size() + setup.enemySpawners.size();
    return 2 + EnemyTesting::SpawnerNodeCount * static_cast<int>(spawners);
}

// Adds the spawners as children of the waypoint node and returns the links to them.
std::vector<Platform::FieldValue> AddSpawners(Platform::TemplateNode& waypoint, int& next,
                                              const std::vector<EnemyTesting::SpawnerSetup>& all,
                                              bool withMissing) {
    // `next` enters as the number of the first spawner to add and leaves as the first free one, so
    // a second call can carry on from there.
    std::vector<Platform::FieldValue> links;
    for (const EnemyTesting::SpawnerSetup& spawner : all) {
        waypoint.children.push_back(EnemyTesting::MakeSpawnerNode(spawner, next));
        links.emplace_back().value = Platform::NodeLink{next};
        next += EnemyTesting::SpawnerNodeCount;
    }
    if (withMissing) {
        // -1 names no node, so the list gets an entry that points to nothing and `next` stays as
        // it is.
        links.emplace_back().value = Platform::NodeLink{-1};
    }
    return links;
}

Platform::TemplateNode MakeWaypointNode(const WaypointSetup& setup, int self) {
    Platform::TemplateNode node{.name = setup.name};
    node.children.push_back(Platform::TemplateNode{.name = "Enemy Units Position",
                                                   .localPosition = setup.enemyUnitsPosition});
    // The marker takes self + 1. With a waypoint at 1, one squad spawner and one enemy spawner of
    // N nodes each, the links are 3 and 3 + N, and the next waypoint starts at 3 + 2N, which is 1
    // + NodeCount.
    int next = self + 2;
    auto squad = AddSpawners(node, next, setup.squadSpawners, setup.withMissingSpawner);
    auto enemies = AddSpawners(node, next, setup.enemySpawners, setup.withMissingSpawner);

    Platform::ComponentRecipe recipe{&TypeOf("Waypoint"), {}};
    Set(recipe, "_squadMemberSpawners", {std::move(squad)});
    Set(recipe, "_enemyUnitSpawners", {std::move(enemies)});
    Set(recipe, "_enemyUnitsPosition", {Platform::NodeLink{self + 1}});
    // When this is false the fields are left out of the recipe altogether, which is what keeps the
    // component's own defaults.
    if (setup.instantSpawns) {
        for (const char* timing : {"_squadMemberSpawnCD", "_enemyUnitSpawnCD",
                                   "_squadMemberSpawnDelay", "_enemyUnitSpawnDelay"}) {
            Set(recipe, timing, {0.0f});
        }
    }
    node.components.push_back(std::move(recipe));
    return node;
}

}  // namespace

WaypointSetup SimpleWaypoint(std::string name, int enemies, int squadMembers) {
    WaypointSetup setup{.name = std::move(name)};
    // Both spawners are added even for a count of 0, so the waypoint's shape and node count do not
    // depend on the numbers asked for.
    setup.enemySpawners.push_back({.name = "Enemies",
                                   .unit = EnemyTesting::MakeEnemy(),
                                   .amount = enemies,
                                   .positions = EnemyTesting::GroundPoints(enemies)});
    setup.squadSpawners.push_back({.name = "Squad",
                                   .unit = EnemyTesting::MakePlainUnit("Squad Member"),
                                   .amount = squadMembers,
                                   .positions = EnemyTesting::GroundPoints(squadMembers)});
    return setup;
}

Platform::TemplatePtr MakeWaypoint(const WaypointSetup& setup) {
    // The waypoint is the template's root here, so its numbering starts at 0.
    return std::make_shared<const Platform::ObjectTemplate>(setup.name, MakeWaypointNode(setup, 0));
}

Platform::TemplatePtr MakeRoute(const std::vector<WaypointSetup>& waypoints, int missingEntryAt) {
    Platform::TemplateNode level{.name = "Level"};
    std::vector<Platform::FieldValue> route;
    // Number 0 is the level node itself.
    int next = 1;
    for (const WaypointSetup& waypoint : waypoints) {
        // Compares against the entries so far, including a missing one: with two waypoints and
        // missingEntryAt 1 the route becomes first, nothing, second. The size then moves past the
        // value, so the gap is added only once. The default of -1 never matches.
        if (static_cast<int>(route.size()) == missingEntryAt) {
            route.emplace_back().value = Platform::NodeLink{-1};
        }
        level.children.push_back(MakeWaypointNode(waypoint, next));
        route.emplace_back().value = Platform::NodeLink{next};
        next += NodeCount(waypoint);
    }
    // Covers a gap after the last waypoint, such as missingEntryAt 2 with two waypoints.
    if (static_cast<int>(route.size()) == missingEntryAt) {
        route.emplace_back().value = Platform::NodeLink{-1};
    }
    Platform::ComponentRecipe recipe{&TypeOf("GameLogicController"), {}};
    Set(recipe, "_waypointArray", {std::move(route)});
    level.components.push_back(std::move(recipe));
    return std::make_shared<const Platform::ObjectTemplate>("Level", std::move(level));
}

Skyhoist::Waypoint& WaypointNamed(const Platform::SceneObject& level, std::string_view name) {
    const Platform::Transform& root = level.GetTransform();
    // The root is compared by name first, so a lone waypoint from MakeWaypoint is found as well as
    // one below a level.
    const Platform::Transform* found =
        root.GetSceneObject().GetName() == name ? &root : root.Find(name);
    if (!found) {
        throw std::logic_error("no waypoint " + std::string(name));
    }
    return *found->GetSceneObject().GetComponent<Skyhoist::Waypoint>();
}

Skyhoist::UnitSpawner& SpawnerNamed(const Skyhoist::Waypoint& waypoint, std::string_view name) {
    const Platform::Transform* found = waypoint.GetTransform().Find(name);
    if (!found) {
        throw std::logic_error("no spawner " + std::string(name));
    }
    return *found->GetSceneObject().GetComponent<Skyhoist::UnitSpawner>();
}

bool DefeatNextEnemy(const Skyhoist::UnitSpawner& spawner) {
    for (const auto& copy : spawner.SpawnObjectList()) {
        // Empty entries and copies without an EnemyUnit, such as plain squad members, are passed
        // over. Repeated calls work through the list in its own order.
        Skyhoist::EnemyUnit* enemy = copy ? copy->GetComponent<Skyhoist::EnemyUnit>() : nullptr;
        if (enemy && !enemy->IsDefeated()) {
            enemy->DefeatNow();
            return true;
        }
    }
    return false;
}

}  // namespace FlowTesting
