#pragma once

#include "platform/fields/FieldValue.h"
#include "platform/maths/Maths.h"

#include <string>
#include <utility>
#include <vector>

namespace Platform {

class ComponentType;
class FieldInfo;

// A component of a template: its class and the fields the author set. Fields
// left out keep the class's defaults.
struct ComponentRecipe {
    const ComponentType* type = nullptr;
    std::vector<std::pair<const FieldInfo*, FieldValue>> values;
};

// One object of a template, with its pose relative to its parent.
struct TemplateNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale{1.0f};
    std::vector<ComponentRecipe> components = {};
    std::vector<TemplateNode> children = {};
};

// An authored tree of objects from which copies are made: levels, rungs,
// soldiers, enemies, bullets. Immutable once built; shared by TemplatePtr.
class ObjectTemplate {
public:
    ObjectTemplate(std::string name, TemplateNode root)
        : _name(std::move(name)), _root(std::move(root)) {}

    // Where the template came from, for messages.
    const std::string& Name() const { return _name; }
    const TemplateNode& Root() const { return _root; }

private:
    std::string _name;
    TemplateNode _root;
};

}  // namespace Platform
