/*
 * Checks the hand-written geometry of mesh filters in a loaded tree and throws at the first fault.
 * ForEachRecipe hands each recipe to CheckRecipe, which ignores other component types, reads the
 * shape, and then either insists that the vertex lists are absent or empty or checks them in
 * order: vertices, triangles, sub-mesh sizes. The order matters, because each check relies on what
 * the one before has established.
 */
#include "platform/data/MeshListCheck.h"

#include "platform/data/RecipeWalk.h"
#include "platform/fields/ComponentType.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/ObjectTemplate.h"

#include <string>
#include <vector>

namespace Platform {
namespace {

using List = std::vector<FieldValue>;

// Null covers three cases alike: the class has no such field, the data doesn't set it, or the
// value isn't a list. Class defaults are not consulted.
const List* AuthoredList(const ComponentRecipe& recipe, std::string_view name) {
    const FieldInfo* field = recipe.type->FindField(name);
    const FieldValue* value = field ? AuthoredValue(recipe, *field) : nullptr;
    return value ? std::get_if<List>(&value->value) : nullptr;
}

// A recipe that leaves the shape out counts as "box", so it may not carry vertex lists either.
std::string AuthoredShape(const ComponentRecipe& recipe) {
    const FieldInfo* field = recipe.type->FindField("_shape");
    const FieldValue* value = field ? AuthoredValue(recipe, *field) : nullptr;
    const auto* shape = value ? std::get_if<std::string>(&value->value) : nullptr;
    return shape ? *shape : std::string{"box"};
}

// An element that holds no int reads as 0: a valid vertex index, but a size that CheckSubMeshSizes
// refuses. The caller keeps i within the list.
int IntAt(const List& list, std::size_t i) {
    const auto* value = std::get_if<int>(&list[i].value);
    return value ? *value : 0;
}

// Works on a copy of the site, since the walk's own site names no field.
[[noreturn]] void FailAt(const DataSite& recipeSite, std::string_view field,
                         const std::string& problem) {
    DataSite site = recipeSite;
    site.field = field;
    Fail(site, problem);
}

// Needs a vertexCount of at least 1, or the "0 to n - 1" in the message would wrap around;
// CheckRecipe has already required 3. With 4 vertices the indices 0 to 3 pass and 4 is refused.
void CheckTriangles(const List& triangles, std::size_t vertexCount, const DataSite& site) {
    if (triangles.empty() || triangles.size() % 3 != 0) {
        FailAt(site, "_triangles",
               "expected whole triangles, three vertex indices each, found " +
                   std::to_string(triangles.size()) + " indices");
    }
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const int index = IntAt(triangles, i);
        // The sign is tested first, because a negative index cast to size_t would become a huge
        // number and the message should show the real one.
        if (index < 0 || static_cast<std::size_t>(index) >= vertexCount) {
            FailAt(site, "_triangles",
                   "index " + std::to_string(index) + " at position " + std::to_string(i) +
                       " is out of range: expected 0 to " + std::to_string(vertexCount - 1) +
                       ", one of the " + std::to_string(vertexCount) + " vertices");
        }
    }
}

// No sizes at all is accepted. Otherwise they must split the index list exactly: for 12 indices, 6
// and 6 pass, 6 and 3 fail with a sum of 9, and 8 and 4 fail at position 0 because 8 is not a
// multiple of 3.
void CheckSubMeshSizes(const List& sizes, std::size_t indexCount, const DataSite& site) {
    std::size_t sum = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int size = IntAt(sizes, i);
        if (size <= 0 || size % 3 != 0) {
            FailAt(site, "_subMeshSizes",
                   "size " + std::to_string(size) + " at position " + std::to_string(i) +
                       ": expected a positive multiple of 3 (whole triangles)");
        }
        sum += static_cast<std::size_t>(size);
    }
    if (!sizes.empty() && sum != indexCount) {
        FailAt(site, "_subMeshSizes",
               "expected sizes adding up to the " + std::to_string(indexCount) +
                   " indices of _triangles, found " + std::to_string(sum));
    }
}

void CheckRecipe(const ComponentRecipe& recipe, const DataSite& site) {
    if (recipe.type->Name() != "MeshFilter") {
        return;
    }
    const List* vertices = AuthoredList(recipe, "_vertices");
    const List* triangles = AuthoredList(recipe, "_triangles");
    const List* sizes = AuthoredList(recipe, "_subMeshSizes");
    const std::string shape = AuthoredShape(recipe);
    if (shape != "custom") {
        // An empty list on a procedural shape is let through; only one with entries is refused.
        for (const auto& [name, list] :
             {std::pair{"_vertices", vertices}, std::pair{"_triangles", triangles},
              std::pair{"_subMeshSizes", sizes}}) {
            if (list && !list->empty()) {
                FailAt(site, name,
                       "only a mesh of _shape \"custom\" takes vertex lists; this one is \"" +
                           shape + "\"");
            }
        }
        return;
    }
    const std::size_t vertexCount = vertices ? vertices->size() : 0;
    if (vertexCount < 3) {
        FailAt(site, "_vertices",
               "a custom mesh needs at least 3 vertices, found " + std::to_string(vertexCount));
    }
    const List empty;
    CheckTriangles(triangles ? *triangles : empty, vertexCount, site);
    // The dereference holds because CheckTriangles throws on an empty list, which is what a null
    // triangles was passed as.
    CheckSubMeshSizes(sizes ? *sizes : empty, triangles->size(), site);
}

}  // namespace

void CheckMeshLists(const ObjectTemplate& loaded) {
    ForEachRecipe(loaded, [](const TemplateNode&, const ComponentRecipe& recipe,
                             const DataSite& site) { CheckRecipe(recipe, site); });
}

}  // namespace Platform
