/*
 * Builds a template tree from a JSON document in two passes. The first creates the objects, copies
 * in placed templates and numbers everything in pre-order, only noting component bodies and
 * overrides in _components and _overrides. The second, run once the tree is complete, parses those
 * bodies through a NodeIndex, because a field may link to an object that appears later in the
 * file. Both passes rely on TakeObjects and NodeIndex giving each object the same number.
 */
#include "platform/data/TemplateFileReader.h"

#include "platform/data/CeilingCheck.h"
#include "platform/data/DataSite.h"
#include "platform/data/FieldReader.h"
#include "platform/data/JsonText.h"
#include "platform/data/NodeIndex.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Layers.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace Platform {
namespace {

using Json = nlohmann::json;

// Far beyond any level; they keep the copy code's recursion and the data's size sane.
constexpr int MaxDepth = 256;
// Counts objects from placed templates as well as those written in the file itself.
constexpr int MaxObjects = 100000;
// A pose's numbers stay where sums and products of a few of them are still finite: positions
// within a million of the parent, scales within four orders of magnitude either way of 1. A
// zero scale has no inverse, so no point could be brought into the object's space.
constexpr float MaxCoordinate = 1e6f;
constexpr float MinScale = 1e-4f;
constexpr float MaxScale = 1e4f;

constexpr std::array<std::string_view, 9> ObjectKeys{
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};
// What an override may set on an object inside a placed template besides its components.
constexpr std::array<std::string_view, 6> ObjectSettingKeys{"tag",      "layer",    "active",
                                                            "position", "rotation", "scale"};
constexpr std::array<std::string_view, 10> PlacementKeys{
    "template", "name",     "tag",   "layer",    "active",
    "position", "rotation", "scale", "children", "overrides"};

template <std::size_t N>
std::string Listed(const std::array<std::string_view, N>& keys) {
    std::string list;
    for (const std::string_view key : keys) {
        list += list.empty() ? "" : ", ";
        list += key;
    }
    return list;
}

// Refuses keys it doesn't know, so a misspelled one is reported, not ignored. "components" is
// among ObjectKeys, so its special message can only appear for a placement.
template <std::size_t N>
void CheckKeys(const Json& object, const std::array<std::string_view, N>& known,
               const DataSite& site) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) != known.end()) {
            continue;
        }
        if (key == "components") {
            Fail(site,
                 "a template placement takes no \"components\"; set fields through "
                 "\"overrides\"");
        }
        Fail(site, "unknown key " + Brief(Json(key)) + " (known keys: " + Listed(known) + ")");
    }
}

// The '/' is refused because paths are split on it: an object named "a/b" could not be told from a
// "b" inside an "a".
std::string ReadName(const Json& value, const DataSite& site, const std::string& what) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty() ||
        value.get_ref<const std::string&>().find('/') != std::string::npos) {
        Fail(site, what + ": expected a non-empty name without '/', found " + Brief(value));
    }
    return value.get<std::string>();
}

Vec3 ReadTriple(const Json& value, const DataSite& site, std::string_view key) {
    // Checks as double before the casts below, since converting a double beyond float's range is
    // undefined behaviour. 1e39 is refused here, and so would a NaN be, as its comparison is
    // false.
    const auto fits = [](const Json& number) {
        return number.is_number() &&
               std::fabs(number.get<double>()) <= static_cast<double>(FLT_MAX);
    };
    if (!value.is_array() || value.size() != 3 || !std::all_of(value.begin(), value.end(), fits)) {
        Fail(site, std::string{key} + ": expected [x, y, z] numbers, found " + Brief(value));
    }
    return {static_cast<float>(value[0].get<double>()), static_cast<float>(value[1].get<double>()),
            static_cast<float>(value[2].get<double>())};
}

// Each of the three numbers' size, as a float, within [min, max].
void CheckSizes(Vec3 triple, float min, float max, const Json& value, const DataSite& site,
                std::string_view key) {
    // Judges size without sign: with limits 1e-4 and 1e4, a scale of -2 passes and 0 fails. With a
    // minimum of 0 only the upper limit counts, which is how positions use it.
    const auto outside = [&](float number) {
        return std::fabs(number) < min || std::fabs(number) > max;
    };
    if (!outside(triple.x) && !outside(triple.y) && !outside(triple.z)) {
        return;
    }
    const std::string expected =
        min > 0.0f ? "numbers from " + ShortestText(min) + " to " + ShortestText(max) +
                         " in size (negative ones mirror; none may be 0)"
                   : "numbers from " + ShortestText(-max) + " to " + ShortestText(max);
    Fail(site, std::string{key} + ": expected [x, y, z] " + expected + ", found " + Brief(value));
}

// Includes the node itself, so a lone object counts 1; ReadPlacement uses the result as the length
// of an index range.
int CountObjects(const TemplateNode& node) {
    int count = 1;
    for (const TemplateNode& child : node.children) {
        count += CountObjects(child);
    }
    return count;
}

// Levels beneath the node, 0 when it has no children. Added to the node's own depth it gives the
// depth of its deepest object.
int DepthBelow(const TemplateNode& node) {
    int depth = 0;
    for (const TemplateNode& child : node.children) {
        depth = std::max(depth, 1 + DepthBelow(child));
    }
    return depth;
}

// Reaches links nested in lists and records as well. A negative index is a null link and must stay
// as it is: shifted by 5, link 2 becomes 7, but -1 would become 4 and point at a real object.
void ShiftLinks(FieldValue& value, int by) {
    if (auto* link = std::get_if<NodeLink>(&value.value); link && link->node >= 0) {
        link->node += by;
    } else if (auto* list = std::get_if<std::vector<FieldValue>>(&value.value)) {
        for (FieldValue& element : *list) {
            ShiftLinks(element, by);
        }
    } else if (auto* record = std::get_if<RecordValue>(&value.value)) {
        for (auto& [field, fieldValue] : record->fields) {
            ShiftLinks(fieldValue, by);
        }
    }
}

// A placed template's links count from its own root; inside the outer tree they count
// from the outer root.
void ShiftLinks(TemplateNode& node, int by) {
    for (ComponentRecipe& recipe : node.components) {
        for (auto& [field, value] : recipe.values) {
            ShiftLinks(value, by);
        }
    }
    for (TemplateNode& child : node.children) {
        ShiftLinks(child, by);
    }
}

std::string FieldNames(const ComponentType& type) {
    std::string names;
    for (const auto& field : type.Fields()) {
        names += names.empty() ? "" : ", ";
        names += field->Name();
    }
    return names.empty() ? "it has none" : "fields: " + names;
}

}  // namespace

// The pending entries point into document, so it must stay alive and unchanged throughout. The
// object count and pending lists are not reset here, so a reader is good for one document.
TemplateNode TemplateFileReader::Read(const Json& document, std::string_view defaultName) {
    if (!document.is_object()) {
        Fail({_file}, "expected an object at the root, found " + Brief(document));
    }
    TemplateNode root;
    const auto name = document.find("name");
    if (document.contains("template")) {
        // A variant: another template with some fields changed, spawned like any.
        root = ReadPlacement(document, "", "the root", 0);
        // ReadPlacement keeps the placed root's name when the document gives none, so the file's
        // own default is put in its place here.
        if (name == document.end()) {
            root.name = std::string{defaultName};
        }
    } else {
        root.name = name == document.end() ? std::string{defaultName}
                                           : ReadName(*name, {_file}, "the root's name");
        ReadObject(document, root, root.name, 0);
    }
    CheckCeilings(root, _file);

    // Built only when no more objects will be added: growing a children vector moves nodes, and
    // the index holds their addresses.
    const NodeIndex objects{root};
    FieldReader reader{objects, _templates, _samples};
    ReadFields(reader, objects);
    // Runs after ReadFields and in place, so the returned tree already carries the overridden
    // values.
    ApplyOverrides(reader, objects);
    return root;
}

// Reserves count consecutive indices and returns the first. Calls must come in pre-order, an
// object before its children, or the numbers would not match NodeIndex. Comparing with the room
// left avoids overflow in the sum: with 99999 taken, a count of 1 fits and 2 is refused.
int TemplateFileReader::TakeObjects(int count, const std::string& path) {
    if (count > MaxObjects - _objectCount) {
        Fail({_file, path}, "the file holds more than " + std::to_string(MaxObjects) + " objects");
    }
    const int first = _objectCount;
    _objectCount += count;
    return first;
}

void TemplateFileReader::ReadObject(const Json& object, TemplateNode& node, const std::string& path,
                                    int depth) {
    // Taken before the children are read, since they must get higher numbers than their parent.
    const int index = TakeObjects(1, path);
    CheckKeys(object, ObjectKeys, {_file, path});
    ReadPose(object, node, path);
    if (const auto components = object.find("components"); components != object.end()) {
        ReadComponents(*components, node, index, path);
    }
    if (const auto children = object.find("children"); children != object.end()) {
        ReadChildren(*children, node, path, depth);
    }
}

void TemplateFileReader::ReadChildren(const Json& children, TemplateNode& parent,
                                      const std::string& path, int depth) {
    if (!children.is_array()) {
        Fail({_file, path}, "children: expected an array of objects, found " + Brief(children));
    }
    // depth is the parent's and the root is at 0, so children may sit as deep as 256. The test
    // comes before the recursion, which keeps the stack bounded.
    if (!children.empty() && depth + 1 > MaxDepth) {
        Fail({_file, path}, "objects nest more than " + std::to_string(MaxDepth) + " deep");
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Json& child = children[i];
        const std::string where = "children[" + std::to_string(i) + "]";
        if (!child.is_object()) {
            Fail({_file, path}, where + ": expected an object, found " + Brief(child));
        }
        // The child is read with its whole subtree before it joins the parent. A later push_back
        // may move it, which is why pending work refers to objects by index.
        parent.children.push_back(child.contains("template")
                                      ? ReadPlacement(child, path, where, depth + 1)
                                      : ReadChild(child, path, where, depth + 1));
    }
}

TemplateNode TemplateFileReader::ReadChild(const Json& child, const std::string& parentPath,
                                           const std::string& where, int depth) {
    const auto name = child.find("name");
    if (name == child.end()) {
        Fail({_file, parentPath}, where + ": a child needs a \"name\", found " + Brief(child));
    }
    TemplateNode node;
    node.name = ReadName(*name, {_file, parentPath}, where + ": name");
    ReadObject(child, node, parentPath + "/" + node.name, depth);
    return node;
}

// Copies another template into this tree, then applies the name, pose and children the placement
// gives. Indices are taken for the copied objects first and for added children afterwards, so the
// template's objects fill one unbroken range. The copy leaves the shared template untouched.
TemplateNode TemplateFileReader::ReadPlacement(const Json& placement, const std::string& parentPath,
                                               const std::string& where, int depth) {
    const Json& file = placement.at("template");
    if (!file.is_string()) {
        Fail({_file, parentPath}, where + ": template: expected a path, found " + Brief(file));
    }
    std::string problem;
    TemplatePtr placed = _templates.ForPlacement(file.get_ref<const std::string&>(), problem);
    if (!placed) {
        Fail({_file, parentPath}, where + ": template " + Brief(file) + ": " + problem);
    }
    TemplateNode node = placed->Root();
    if (const auto name = placement.find("name"); name != placement.end()) {
        node.name = ReadName(*name, {_file, parentPath}, where + ": name");
    }
    const std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
    // Adds the template's own depth: at depth 250 a template 6 levels deep still fits, and one of
    // 7 is refused.
    if (depth + DepthBelow(node) > MaxDepth) {
        Fail({_file, path}, "objects nest more than " + std::to_string(MaxDepth) + " deep");
    }
    // Must be counted before the placement's own children are added, as size marks where the
    // template's objects end.
    const int size = CountObjects(node);
    const int first = TakeObjects(size, path);
    // Applies only to links that came with the template. Links in added children are read later by
    // ReadFields and already count from the outer root, so they must not be shifted.
    ShiftLinks(node, first);

    CheckKeys(placement, PlacementKeys, {_file, path});
    ReadPose(placement, node, path);
    if (const auto overrides = placement.find("overrides"); overrides != placement.end()) {
        // Keeps the range, not node addresses, because node will still move into its parent.
        // Moving placed is fine, as its tree has been copied; the pointer is kept for the
        // template's name in messages.
        _overrides.push_back({first, first + size, std::move(placed), &*overrides});
    }
    // These land behind the template's own children and take indices from first + size on, which
    // puts them outside the range the overrides may touch.
    if (const auto children = placement.find("children"); children != placement.end()) {
        ReadChildren(*children, node, path, depth);
    }
    return node;
}

// Changes only the settings whose keys are present. Placements and overrides depend on this:
// whatever they leave out keeps the value from the placed template.
void TemplateFileReader::ReadPose(const Json& object, TemplateNode& node, const std::string& path) {
    const DataSite site{_file, path};
    if (const auto tag = object.find("tag"); tag != object.end()) {
        if (!tag->is_string()) {
            Fail(site, "tag: expected a string, found " + Brief(*tag));
        }
        node.tag = tag->get<std::string>();
    }
    if (const auto layer = object.find("layer"); layer != object.end()) {
        // A value that is not a string becomes -1, so it shares the error for an undefined layer
        // name.
        node.layer =
            layer->is_string() ? Layers::NameToLayer(layer->get_ref<const std::string&>()) : -1;
        if (node.layer < 0) {
            Fail(site, "layer: expected a defined layer name, found " + Brief(*layer));
        }
    }
    if (const auto active = object.find("active"); active != object.end()) {
        if (!active->is_boolean()) {
            Fail(site, "active: expected a bool, found " + Brief(*active));
        }
        node.active = active->get<bool>();
    }
    if (const auto position = object.find("position"); position != object.end()) {
        node.localPosition = ReadTriple(*position, site, "position");
        CheckSizes(node.localPosition, 0.0f, MaxCoordinate, *position, site, "position");
    }
    if (const auto rotation = object.find("rotation"); rotation != object.end()) {
        // Angles have no limit beyond what fits a float, unlike position and scale.
        node.localRotation = EulerDegrees(ReadTriple(*rotation, site, "rotation"));
    }
    if (const auto scale = object.find("scale"); scale != object.end()) {
        node.localScale = ReadTriple(*scale, site, "scale");
        CheckSizes(node.localScale, MinScale, MaxScale, *scale, site, "scale");
    }
}

// Creates the recipes with their types but without values, and queues each body for ReadFields.
// This way the component order is settled now, while links wait until all objects are known.
void TemplateFileReader::ReadComponents(const Json& components, TemplateNode& node, int object,
                                        const std::string& path) {
    if (!components.is_array()) {
        Fail({_file, path},
             "components: expected an array of components, found " + Brief(components));
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        const Json& component = components[i];
        // For a component that is not an object, end() stands in for a failed lookup, so one test
        // covers a wrong kind of value, a missing type and, with is_string, a type that is no
        // string.
        const auto type = component.is_object() ? component.find("type") : component.end();
        if (type == component.end() || !type->is_string()) {
            Fail({_file, path}, "components[" + std::to_string(i) +
                                    "]: expected an object with a \"type\", found " +
                                    Brief(component));
        }
        const std::string& name = type->get_ref<const std::string&>();
        const ComponentType* registered = ComponentRegistry::Instance().Find(name);
        if (!registered) {
            Fail({_file, path, name}, "unknown component type");
        }
        node.components.push_back({registered, {}});
        // Stores positions, since both the components vector and the nodes may move before
        // ReadFields comes back to them.
        _components.push_back({object, node.components.size() - 1, &component});
    }
}

// Covers only components written in this file; those of placed templates arrived with their values
// in the copy.
void TemplateFileReader::ReadFields(FieldReader& reader, const NodeIndex& objects) {
    for (const PendingComponent& pending : _components) {
        ComponentRecipe& recipe = objects.Node(pending.object).components[pending.component];
        const std::string path = objects.PathOf(pending.object);
        for (const auto& [name, value] : pending.body->items()) {
            if (name != "type") {
                ReadField(reader, recipe, path, name, value);
            }
        }
    }
}

// Serves both component bodies and overrides. The value is parsed first, then replaces the field's
// entry or is appended, so a recipe holds one entry per field. AuthoredValue stops at the first
// match and would return the old value if an override were simply appended.
void TemplateFileReader::ReadField(FieldReader& reader, ComponentRecipe& recipe,
                                   const std::string& path, const std::string& name,
                                   const Json& value) {
    const ComponentType& type = *recipe.type;
    const FieldInfo* field = type.FindField(name);
    if (!field) {
        Fail({_file, path, type.Name()},
             "unknown field " + Brief(Json(name)) + " (" + FieldNames(type) + ")");
    }
    FieldValue read = reader.Read(*field, value, {_file, path, type.Name(), name});
    const auto set = std::find_if(recipe.values.begin(), recipe.values.end(),
                                  [field](const auto& entry) { return entry.first == field; });
    if (set == recipe.values.end()) {
        recipe.values.emplace_back(field, std::move(read));
    } else {
        set->second = std::move(read);
    }
}

// Resolves each override path from the placement's root, where "" is the root itself, and wants
// exactly one object. Since paths start below the root, renaming the placement doesn't change
// them.
void TemplateFileReader::ApplyOverrides(FieldReader& reader, const NodeIndex& objects) {
    for (const PendingOverrides& pending : _overrides) {
        const std::string placedPath = objects.PathOf(pending.first);
        const DataSite site{_file, placedPath};
        if (!pending.overrides->is_object()) {
            Fail(site, "overrides: expected an object of object paths, found " +
                           Brief(*pending.overrides));
        }
        for (const auto& [path, byType] : pending.overrides->items()) {
            std::vector<int> matches = objects.Find(path, pending.first);
            // Drops children added by the placement, which may share a name with the template's
            // objects. A template of 3 objects placed at index 5 covers 5 to 7, so an added child
            // at 8 is removed from the matches. No lower check is needed, as descendants number
            // higher than their root.
            std::erase_if(matches, [&](int match) { return match >= pending.end; });
            const std::string inTemplate = "' in template '" + pending.placed->Name() + "'";
            if (matches.empty()) {
                Fail(site, "overrides: no object '" + path + inTemplate);
            }
            if (matches.size() > 1) {
                Fail(site, "overrides: " + std::to_string(matches.size()) +
                               " objects have the path '" + path + inTemplate);
            }
            ApplyOverridesOf(reader, objects, matches.front(), byType);
        }
    }
}

// Each key is either one of the object's own settings or a component type; settings are tested
// first. "name" is not a setting, so it falls through to the type lookup.
void TemplateFileReader::ApplyOverridesOf(FieldReader& reader, const NodeIndex& objects, int target,
                                          const Json& byType) {
    const std::string path = objects.PathOf(target);
    if (!byType.is_object()) {
        Fail({_file, path},
             "overrides: expected an object of component types, found " + Brief(byType));
    }
    TemplateNode& node = objects.Node(target);
    for (const auto& [typeName, fields] : byType.items()) {
        // The object's own settings, such as a hit box's layer or a part hidden at the start.
        if (std::find(ObjectSettingKeys.begin(), ObjectSettingKeys.end(), typeName) !=
            ObjectSettingKeys.end()) {
            // Wraps the single setting in an object of its own so that ReadPose checks it by the
            // same rules and leaves the other settings alone.
            ReadPose(Json{{typeName, fields}}, node, path);
            continue;
        }
        const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
        if (!type) {
            Fail({_file, path, typeName}, "unknown component type");
        }
        // Picks the first component of the type if the object has several. Overrides change
        // existing components and never add one, so a type the object lacks is an error.
        const auto recipe = std::find_if(node.components.begin(), node.components.end(),
                                         [type](const auto& r) { return r.type == type; });
        if (recipe == node.components.end()) {
            Fail({_file, path, typeName}, "overrides: the object has no such component");
        }
        if (!fields.is_object()) {
            Fail({_file, path, typeName},
                 "overrides: expected an object of fields, found " + Brief(fields));
        }
        for (const auto& [name, value] : fields.items()) {
            ReadField(reader, *recipe, path, name, value);
        }
    }
}

}  // namespace Platform
