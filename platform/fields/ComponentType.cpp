/*
 * Keeps the registered component types and turns C++ classes and field types into readable names.
 * Add files one description under both its name and its class, and the two Find overloads look it
 * up either way. ClassName asks the registry first, and Describe relies on it for component
 * references.
 */
#include "platform/fields/ComponentType.h"

#include <cxxabi.h>
#include <algorithm>
#include <cassert>

namespace Platform {

const FieldInfo* ComponentType::FindField(std::string_view name) const {
    const auto it = std::find_if(_fields.begin(), _fields.end(),
                                 [name](const auto& field) { return field->Name() == name; });
    return it == _fields.end() ? nullptr : it->get();
}

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on the first call, so registration during static initialisation finds it ready
    // whatever the order of source files.
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type,
                                      const std::type_info& info) {
    assert(!_byName.contains(type->Name()) && "two component classes share one name");
    // Taken before the move below, which leaves type null; _byName owns the description and
    // _byClass only points at it.
    ComponentType& added = *type;
    _byClass[std::type_index{info}] = &added;
    _byName.emplace(added.Name(), std::move(type));
    return added;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    const auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second.get();
}

// Matches the exact class: an unregistered class derived from a registered one gives null.
const ComponentType* ComponentRegistry::Find(const std::type_info& type) const {
    const auto it = _byClass.find(std::type_index{type});
    return it == _byClass.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
    std::vector<const ComponentType*> all;
    for (const auto& [name, type] : _byName) {
        all.push_back(type.get());
    }
    return all;
}

namespace {

// The demangler allocates its result with malloc, hence the free, which accepts null; on failure
// the raw name is returned.
std::string Demangle(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string readable = status == 0 && name ? name : type.name();
    std::free(name);
    return readable;
}

}  // namespace

std::string ClassName(const std::type_info& type) {
    const ComponentType* registered = ComponentRegistry::Instance().Find(type);
    return registered ? registered->Name() : Demangle(type);
}

// typeid on the reference gives the object's run-time class, not Component.
std::string ComponentTypeName(const Component& component) { return ClassName(typeid(component)); }

std::string FieldType::Describe() const {
    switch (kind) {
        case Kind::Bool:
            return "bool";
        case Kind::Int:
            return "int";
        case Kind::Float:
            return "float";
        case Kind::String:
            return "string";
        case Kind::Vector2:
            return "Vec2";
        case Kind::Vector3:
            return "Vec3";
        case Kind::Object:
            return "object";
        case Kind::Transform:
            return "transform";
        case Kind::Component:
            return "component " + ClassName(*componentClass);
        case Kind::Template:
            return "template";
        case Kind::Clip:
            return "clip";
        case Kind::Material:
            return "material";
        case Kind::Sprite:
            return "sprite";
        case Kind::Curve:
            return "float curve";
        case Kind::Layers:
            return "list of layer names";
        case Kind::List:
            // Recurses, so a list of Vector3 reads "list of Vec3"; element must be set for this
            // kind, as componentClass must be for Component.
            return "list of " + element->Describe();
        case Kind::Record:
            return "record " + recordName;
    }
    return "unknown";
}

}  // namespace Platform
