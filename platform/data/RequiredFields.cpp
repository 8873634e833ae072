#include "platform/data/RequiredFields.h"

#include "platform/data/DataSite.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/ObjectTemplate.h"

#include <algorithm>

namespace Platform {
namespace {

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
    return std::holds_alternative<std::monostate>(value.value);
}

void CheckRecipe(const ComponentRecipe& recipe, const DataSite& objectSite) {
    for (const auto& field : recipe.type->Fields()) {
        if (!field->IsRequired()) {
            continue;
        }
        const auto set =
            std::find_if(recipe.values.begin(), recipe.values.end(),
                         [&field](const auto& entry) { return entry.first == field.get(); });
        if (set == recipe.values.end() || IsNone(set->second)) {
            const DataSite site{objectSite.file, objectSite.object, recipe.type->Name(),
                                field->Name()};
            Fail(site, "expected " + Expected(field->Type()) + ", found " +
                           (set == recipe.values.end() ? "nothing" : "null") +
                           " (the field is required)");
        }
    }
}

void CheckNode(const TemplateNode& node, const std::string& file, const std::string& path) {
    for (const ComponentRecipe& recipe : node.components) {
        CheckRecipe(recipe, {file, path});
    }
    for (const TemplateNode& child : node.children) {
        CheckNode(child, file, path + "/" + child.name);
    }
}

}  // namespace

void CheckRequiredFields(const ObjectTemplate& loaded) {
    CheckNode(loaded.Root(), loaded.Name(), loaded.Root().name);
}

}  // namespace Platform
