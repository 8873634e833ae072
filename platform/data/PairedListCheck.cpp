/*
 * Checks that list fields declared to run in step with another list have matching lengths, and
 * throws at the first mismatch. For each such field CheckRecipe finds the partner, measures both
 * lists with LengthOf and compares them.
 */
#include "platform/data/PairedListCheck.h"

#include "platform/data/DataSite.h"
#include "platform/data/RecipeWalk.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/ObjectTemplate.h"

#include <algorithm>
#include <string>

namespace Platform {
namespace {

// A value that is not a list counts as length 0.
std::size_t ListLength(const FieldValue& value) {
    const auto* list = std::get_if<std::vector<FieldValue>>(&value.value);
    return list ? list->size() : 0;
}

// The list as the copy will have it: authored, else the class's default.
std::size_t LengthOf(const ComponentRecipe& recipe, const FieldInfo& field) {
    if (const FieldValue* set = AuthoredValue(recipe, field)) {
        return ListLength(*set);
    }
    // The recipe stores only what the data sets, so the default is read from a freshly created
    // component.
    return ListLength(field.Read(*recipe.type->Create()));
}

void CheckRecipe(const ComponentRecipe& recipe, const DataSite& recipeSite) {
    for (const auto& field : recipe.type->Fields()) {
        if (field->SameLengthAs().empty()) {
            continue;
        }
        const FieldInfo* partner = recipe.type->FindField(field->SameLengthAs());
        if (!partner) {
            continue;  // declared against a field the class lacks: nothing to pair with
        }
        const auto each = static_cast<std::size_t>(field->PartnerElementsEach());
        const std::size_t length = LengthOf(recipe, *field);
        // The partner's length is divided by how many of its elements go with one of this list,
        // which must not be 0. With 3 each, a partner of 12 asks for 4 elements; a remainder is
        // dropped, so 13 asks for 4 too.
        const std::size_t wanted = LengthOf(recipe, *partner) / each;
        if (length != wanted) {
            DataSite site = recipeSite;
            site.field = field->Name();
            const std::string per = each == 1 ? "" : std::to_string(each) + " ";
            Fail(site, "expected " + std::to_string(wanted) + " elements, one for each " + per +
                           "of " + partner->Name() + ", found " + std::to_string(length));
        }
    }
}

}  // namespace

void CheckPairedLists(const ObjectTemplate& loaded) {
    ForEachRecipe(loaded, [](const TemplateNode&, const ComponentRecipe& recipe,
                             const DataSite& site) { CheckRecipe(recipe, site); });
}

}  // namespace Platform
