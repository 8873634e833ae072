/*
 * Builds object templates in memory, so that spawner tests need no asset files. Component types
 * are looked up by name in the registry and their authored fields filled through the same field
 * table, which ties the tests to the real field names. A spawner template holds a link to its own
 * child by node index, so the node must be told where it stands in the template it joins.
 */
#include "tests/enemies/SpawnerTestSupport.h"

#include "platform/fields/ComponentType.h"

#include <stdexcept>
#include <string_view>

namespace EnemyTesting {
namespace {

const Platform::ComponentType& TypeOf(std::string_view name) {
    return *Platform::ComponentRegistry::Instance().Find(name);
}

// An unknown field name throws, so a renamed field stops the test instead of leaving a default in
// place.
void Set(Platform::ComponentRecipe& recipe, std::string_view field, Platform::FieldValue value) {
    const Platform::FieldInfo* info = recipe.type->FindField(field);
    if (!info) {
        throw std::logic_error("no field " + std::string(field) + " on " + recipe.type->Name());
    }
    recipe.values.push_back({info, std::move(value)});
}

}  // namespace

Platform::TemplatePtr MakeEnemy(Platform::Vec3 scale) {
    Platform::TemplateNode root{.name = "Enemy", .localScale = scale};
    root.components.push_back({&TypeOf("EnemyUnit"), {}});
    return std::make_shared<const Platform::ObjectTemplate>("Enemy", std::move(root));
}

Platform::TemplatePtr MakePlainUnit(std::string name) {
    // The name is copied here because the next line moves it away.
    Platform::TemplateNode root{.name = name};
    return std::make_shared<const Platform::ObjectTemplate>(std::move(name), std::move(root));
}

Platform::TemplateNode MakeSpawnerNode(const SpawnerSetup& setup, int self) {
    Platform::ComponentRecipe recipe{&TypeOf("UnitSpawner"), {}};
    // The child "Reference" directly follows its parent in depth-first order: a spawner at index 0
    // links to node 1.
    Set(recipe, "_spawnerTransform", {Platform::NodeLink{self + 1}});
    Set(recipe, "_spawnObjectTemplate", {setup.unit});
    Set(recipe, "_spawnAmount", {setup.amount});
    // An empty list is still written as a field; an unset one leaves the field out altogether.
    if (setup.positions) {
        std::vector<Platform::FieldValue> list;
        for (Platform::Vec2 point : *setup.positions) {
            list.emplace_back().value = point;
        }
        Set(recipe, "_spawnPositionList", {std::move(list)});
    }
    for (const auto& [field, value] : setup.fields) {
        Set(recipe, field, value);
    }
    Platform::TemplateNode node{.name = setup.name};
    node.components.push_back(std::move(recipe));
    node.children.push_back(
        Platform::TemplateNode{.name = "Reference", .localPosition = setup.referencePosition});
    return node;
}

Platform::TemplatePtr MakeSpawner(const SpawnerSetup& setup) {
    return std::make_shared<const Platform::ObjectTemplate>(setup.name, MakeSpawnerNode(setup, 0));
}

std::vector<Platform::Vec2> GroundPoints(int count) {
    std::vector<Platform::Vec2> points;
    for (int i = 1; i <= count; ++i) {
        const float step = static_cast<float>(i);
        points.push_back({step, -0.5f * step});
    }
    return points;
}

}  // namespace EnemyTesting
