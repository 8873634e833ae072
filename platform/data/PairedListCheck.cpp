#include "platform/data/PairedListCheck.h"

#include "platform/data/DataSite.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/ObjectTemplate.h"

#include <algorithm>
#include <string>

namespace Platform {
namespace {

std::size_t ListLength(const FieldValue& value) {
    const auto* list = std::get_if<std::vector<FieldValue>>(&value.value);
    return list ? list->size() : 0;
}

// The list as the copy will have it: authored, else the class's default.
std::size_t LengthOf(const ComponentRecipe& recipe, const FieldInfo& field) {
    const auto set = std::find_if(recipe.values.begin(), recipe.values.end(),
                                  [&field](const auto& entry) { return entry.first == &field; });
    if (set != recipe.values.end()) {
        return ListLength(set->second);
    }
    return ListLength(field.Read(*recipe.type->Create()));
}

void CheckRecipe(const ComponentRecipe& recipe, const DataSite& objectSite) {
    for (const auto& field : recipe.type->Fields()) {
        if (field->SameLengthAs().empty()) {
            continue;
        }
        const FieldInfo* partner = recipe.type->FindField(field->SameLengthAs());
        if (!partner) {
            continue;  // declared against a field the class lacks: nothing to pair with
        }
        const std::size_t length = LengthOf(recipe, *field);
        const std::size_t wanted = LengthOf(recipe, *partner);
        if (length != wanted) {
            const DataSite site{objectSite.file, objectSite.object, recipe.type->Name(),
                                field->Name()};
            Fail(site, "expected " + std::to_string(wanted) + " elements, one for each of " +
                           partner->Name() + ", found " + std::to_string(length));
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

void CheckPairedLists(const ObjectTemplate& loaded) {
    CheckNode(loaded.Root(), loaded.Name(), loaded.Root().name);
}

}  // namespace Platform
