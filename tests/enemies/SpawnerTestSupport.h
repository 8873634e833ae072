#pragma once

#include "platform/fields/FieldValue.h"
#include "platform/scene/ObjectTemplate.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace EnemyTesting {

// An enemy: a root "Enemy" carrying a plain EnemyUnit, at the given local scale.
Platform::TemplatePtr MakeEnemy(Platform::Vec3 scale = Platform::Vec3{1.0f});
// A unit with no behaviour, such as a waiting squad member.
Platform::TemplatePtr MakePlainUnit(std::string name);

struct SpawnerSetup {
    std::string name = "Spawner";
    Platform::TemplatePtr unit = {};
    int amount = 25;
    // Unset leaves the spawner without a list of its own.
    std::optional<std::vector<Platform::Vec2>> positions = {};
    Platform::Vec3 referencePosition{0.0f};
    // Any other authored field of the spawner, by name.
    std::vector<std::pair<std::string, Platform::FieldValue>> fields = {};
};

// Nodes a spawner takes in a template: itself and its child "Reference", the point its
// copies are placed around.
constexpr int SpawnerNodeCount = 2;
// `self` is the spawner node's place in the depth-first order of the template it joins.
Platform::TemplateNode MakeSpawnerNode(const SpawnerSetup& setup, int self);
// A template whose root is the spawner.
Platform::TemplatePtr MakeSpawner(const SpawnerSetup& setup);

// `count` distinct ground points, (i, -0.5 i) for i = 1, 2, ...
std::vector<Platform::Vec2> GroundPoints(int count);

}  // namespace EnemyTesting
