#pragma once

#include "platform/data/DataSite.h"

#include <functional>

namespace Platform {

class FieldInfo;
class ObjectTemplate;
struct ComponentRecipe;
struct FieldValue;
struct TemplateNode;

// Visits every component recipe of a loaded tree, depth first, with the object it sits on
// and where it is for messages (file, object path and component; no field). The checks run
// on complete trees walk with it.
using RecipeVisit = std::function<void(const TemplateNode& node, const ComponentRecipe& recipe,
                                       const DataSite& site)>;
void ForEachRecipe(const ObjectTemplate& loaded, const RecipeVisit& visit);

// The value the data gives `field` in the recipe, or null when it gives none.
const FieldValue* AuthoredValue(const ComponentRecipe& recipe, const FieldInfo& field);

}  // namespace Platform
