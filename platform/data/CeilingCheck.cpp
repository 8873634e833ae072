/*
 * Tallies the components of a template tree depth-first, in one map shared by the whole walk, and
 * fails at the component that takes a tally past its limit.
 */
#include "platform/data/CeilingCheck.h"

#include "platform/data/DataSite.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/ObjectTemplate.h"

#include <map>
#include <string>

namespace Platform {
namespace {

using Counts = std::map<const ComponentCeiling*, int>;

void Count(const TemplateNode& node, Counts& counts, std::string_view file) {
    for (const ComponentRecipe& recipe : node.components) {
        const ComponentCeiling* ceiling = recipe.type->Ceiling();
        // Keyed by ceiling, not type: types returning the same ceiling share a tally. With a limit
        // of 2, the third fails.
        if (ceiling && ++counts[ceiling] > ceiling->limit) {
            Fail({file}, "the file holds more than " + std::to_string(ceiling->limit) + " " +
                             std::string{ceiling->what} + ", the most one scene may hold");
        }
    }
    for (const TemplateNode& child : node.children) {
        Count(child, counts, file);
    }
}

}  // namespace

void CheckCeilings(const TemplateNode& root, std::string_view file) {
    Counts counts;
    Count(root, counts, file);
}

}  // namespace Platform
