/*
 * Goes through the recipes of a loaded template, keeps those of the animator type, and searches
 * their field values, nested ones included, for clips. Each bone track of a clip is then followed
 * as a path of child names, starting below the animator's own object. The first track that does
 * not lead to exactly one object ends the check by throwing through Fail.
 */
#include "platform/data/ClipBoneCheck.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/data/DataSite.h"
#include "platform/data/RecipeWalk.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/ObjectTemplate.h"

#include <string>
#include <string_view>

namespace Platform {
namespace {

// How many objects below `node` the path of names leads to; names may repeat among
// siblings, so every branch counts.
int CountAtPath(const TemplateNode& node, std::string_view path) {
    // "hips/leg" splits into "hips" and "leg". Without a slash, find gives npos, so the name is
    // the whole path and the rest is empty.
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    int count = 0;
    for (const TemplateNode& child : node.children) {
        if (child.name == name) {
            // With nothing left of the path, the child itself is the match. Two children "hips"
            // with one "leg" each give 2 for "hips/leg".
            count += rest.empty() ? 1 : CountAtPath(child, rest);
        }
    }
    return count;
}

void CheckClip(const AnimationClip& clip, const TemplateNode& node, const DataSite& site) {
    for (const BoneTrack& track : clip.Tracks()) {
        const int found = CountAtPath(node, track.path);
        if (found != 1) {
            Fail(site, "clip " + clip.File() + ": bone '" + track.path + "': " +
                           (found == 0 ? "no object has this path"
                                       : std::to_string(found) + " objects have this path") +
                           " below the animator's object");
        }
    }
}

void CheckValue(const FieldValue& value, const TemplateNode& node, const DataSite& site) {
    // A null clip matches none of the branches, so an unset field passes. Lists and records
    // recurse, which finds clips at any depth.
    if (const auto* clip = std::get_if<ClipPtr>(&value.value); clip && *clip) {
        CheckClip(**clip, node, site);
    } else if (const auto* list = std::get_if<std::vector<FieldValue>>(&value.value)) {
        for (const FieldValue& element : *list) {
            CheckValue(element, node, site);
        }
    } else if (const auto* record = std::get_if<RecordValue>(&value.value)) {
        for (const auto& [field, fieldValue] : record->fields) {
            CheckValue(fieldValue, node, site);
        }
    }
}

}  // namespace

void CheckClipBones(const ObjectTemplate& loaded) {
    const ComponentType* animator = ComponentRegistry::Instance().Find(typeid(Animator));
    ForEachRecipe(loaded, [animator](const TemplateNode& node, const ComponentRecipe& recipe,
                                     const DataSite& recipeSite) {
        // Only an animator binds bone paths; a game component naming a clip uses
        // its name alone, as the state its character's animator plays.
        if (recipe.type != animator) {
            return;
        }
        for (const auto& [field, value] : recipe.values) {
            DataSite site = recipeSite;
            site.field = field->Name();
            CheckValue(value, node, site);
        }
    });
}

}  // namespace Platform
