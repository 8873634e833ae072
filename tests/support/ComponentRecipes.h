/*
 * Turns a component type name and named values into a recipe for a template, resolving both names
 * through the component registry, so an unknown one throws here instead of being dropped.
 */
#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/scene/ObjectTemplate.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Testing {

using RecipeFields = std::vector<std::pair<std::string, Platform::FieldValue>>;

// A registered component with authored fields, for templates built in code.
inline Platform::ComponentRecipe Recipe(std::string_view type, const RecipeFields& fields = {}) {
    const Platform::ComponentType* registered = Platform::ComponentRegistry::Instance().Find(type);
    if (!registered) {
        throw std::logic_error("no component " + std::string(type));
    }
    Platform::ComponentRecipe recipe{registered, {}};
    for (const auto& [name, value] : fields) {
        const Platform::FieldInfo* field = registered->FindField(name);
        if (!field) {
            throw std::logic_error("no field " + name + " on " + std::string(type));
        }
        // Values keep the order given, and a name given twice is added twice; the recipe holds the
        // registered field's pointer, not its name.
        recipe.values.push_back({field, value});
    }
    return recipe;
}

}  // namespace Testing
