/*
 * Walks a template tree for the checks and looks up what a recipe sets. Walk visits an object's
 * components before its children and extends the path by "/" and the child's name on the way down,
 * so a check that throws reports the first fault in pre-order.
 */
#include "platform/data/RecipeWalk.h"

#include "platform/fields/ComponentType.h"
#include "platform/scene/ObjectTemplate.h"

#include <algorithm>
#include <string>

namespace Platform {
namespace {

void Walk(const TemplateNode& node, const std::string& file, const std::string& path,
          const RecipeVisit& visit) {
    for (const ComponentRecipe& recipe : node.components) {
        visit(node, recipe, {file, path, recipe.type->Name()});
    }
    for (const TemplateNode& child : node.children) {
        Walk(child, file, path + "/" + child.name, visit);
    }
}

}  // namespace

void ForEachRecipe(const ObjectTemplate& loaded, const RecipeVisit& visit) {
    Walk(loaded.Root(), loaded.Name(), loaded.Root().name, visit);
}

// Matches by the address of the FieldInfo, not by name, so the field must come from the recipe's
// own type.
const FieldValue* AuthoredValue(const ComponentRecipe& recipe, const FieldInfo& field) {
    const auto set = std::find_if(recipe.values.begin(), recipe.values.end(),
                                  [&field](const auto& entry) { return entry.first == &field; });
    return set == recipe.values.end() ? nullptr : &set->second;
}

}  // namespace Platform
