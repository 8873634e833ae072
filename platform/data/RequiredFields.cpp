/*
 * Refuses components whose required fields are left out or empty. CheckRecipe looks only at what
 * the data sets, so a class default does not satisfy the requirement, and the first missing field
 * ends the walk with an error that says what was expected and what was found.
 */
#include "platform/data/RequiredFields.h"

#include "platform/data/DataSite.h"
#include "platform/data/RecipeWalk.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/ObjectTemplate.h"

#include <algorithm>

namespace Platform {
namespace {

// Tells whether a value stands for nothing: a negative link index, a null pointer, an empty list
// or no value at all. Numbers, bools and strings are never none, so 0 and "" do fill a required
// field.
bool IsNone(const FieldValue& value) {
    if (const auto* link = std::get_if<NodeLink>(&value.value)) {
        return link->node < 0;
    }
    if (const auto* linked = std::get_if<TemplatePtr>(&value.value)) {
        return *linked == nullptr;
    }
    if (const auto* clip = std::get_if<ClipPtr>(&value.value)) {
        return *clip == nullptr;
    }
    if (const auto* material = std::get_if<MaterialPtr>(&value.value)) {
        return *material == nullptr;
    }
    // A required list needs at least one entry.
    if (const auto* list = std::get_if<std::vector<FieldValue>>(&value.value)) {
        return list->empty();
    }
    return std::holds_alternative<std::monostate>(value.value);
}

// Meant for values that IsNone has accepted: a list that gets here is empty, which is why "[]" is
// right for it.
const char* Found(const FieldValue* set) {
    if (!set) {
        return "nothing";
    }
    return std::holds_alternative<std::vector<FieldValue>>(set->value) ? "[]" : "null";
}

void CheckRecipe(const ComponentRecipe& recipe, const DataSite& recipeSite) {
    for (const auto& field : recipe.type->Fields()) {
        if (!field->IsRequired()) {
            continue;
        }
        const FieldValue* set = AuthoredValue(recipe, *field);
        if (!set || IsNone(*set)) {
            DataSite site = recipeSite;
            // The walk's site stops at the component, so the field is added to a copy.
            site.field = field->Name();
            Fail(site, "expected " + Expected(field->Type()) + ", found " + Found(set) +
                           " (the field is required)");
        }
    }
}

}  // namespace

void CheckRequiredFields(const ObjectTemplate& loaded) {
    ForEachRecipe(loaded, [](const TemplateNode&, const ComponentRecipe& recipe,
                             const DataSite& site) { CheckRecipe(recipe, site); });
}

}  // namespace Platform
