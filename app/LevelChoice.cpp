#include "app/LevelChoice.h"

#include "platform/fields/ComponentType.h"

#include <stdexcept>

namespace Runner {
namespace {

constexpr const char* LevelLoop = "GameLoopManager";
constexpr const char* LevelList = "_levelList";
constexpr const char* SkipIndex = "_skipIndex";

// Sets the list on every game loop under the node; true when there was one. A loop
// that left its list out gets one, so the level plays whatever the defaults were. The
// one level is left out of no later pass: a scene that skips its first level in the
// shuffled passes would otherwise have no level to play after the first.
bool NarrowLevelLists(Platform::TemplateNode& node, const Platform::TemplatePtr& level) {
    bool found = false;
    for (Platform::ComponentRecipe& recipe : node.components) {
        if (recipe.type == nullptr || recipe.type->Name() != LevelLoop) {
            continue;
        }
        const Platform::FieldInfo* list = recipe.type->FindField(LevelList);
        if (list == nullptr) {
            continue;
        }
        const Platform::FieldInfo* skip = recipe.type->FindField(SkipIndex);
        std::erase_if(recipe.values, [list, skip](const auto& value) {
            return value.first == list || (skip != nullptr && value.first == skip);
        });
        recipe.values.emplace_back(
            list, Platform::FieldValue{std::vector<Platform::FieldValue>{{level}}});
        if (skip != nullptr) {
            recipe.values.emplace_back(skip, Platform::FieldValue{-1});
        }
        found = true;
    }
    for (Platform::TemplateNode& child : node.children) {
        found = NarrowLevelLists(child, level) || found;
    }
    return found;
}

}  // namespace

Platform::TemplatePtr WithOnlyLevel(const Platform::ObjectTemplate& scene,
                                    Platform::TemplatePtr level) {
    Platform::TemplateNode root = scene.Root();
    if (!NarrowLevelLists(root, level)) {
        throw std::runtime_error{scene.Name() + ": --level needs a scene whose " + LevelLoop +
                                 " holds the level list, and this scene has none"};
    }
    return std::make_shared<const Platform::ObjectTemplate>(scene.Name(), std::move(root));
}

}  // namespace Runner
