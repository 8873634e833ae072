#pragma once

#include "platform/animation/FloatCurve.h"
#include "platform/maths/Maths.h"
#include "platform/scene/Layers.h"

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

class AnimationClip;
class FieldInfo;
class Material;
class ObjectTemplate;
class SceneObject;
class Sprite;
using TemplatePtr = std::shared_ptr<const ObjectTemplate>;
using ClipPtr = std::shared_ptr<const AnimationClip>;
// Shared and changeable: see Material.
using MaterialPtr = std::shared_ptr<Material>;
using SpritePtr = std::shared_ptr<const Sprite>;

// A link from a template's field to another object of the same template, by
// its place in the template's depth-first order (the root is 0). A copy links
// to the matching object of the copy.
struct NodeLink {
    int node = -1;  // -1 links nothing
};

// A link read back from a live component: the object it names now, or none.
struct ObjectLink {
    const SceneObject* object = nullptr;
};

struct FieldValue;

// The authored values of a record nested in a component, such as a spawner's
// formation settings: each with the field it sets.
struct RecordValue {
    std::vector<std::pair<const FieldInfo*, FieldValue>> fields;
};

// An authored value of a component field inside a template.
struct FieldValue {
    std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, NodeLink, TemplatePtr,
                 ClipPtr, MaterialPtr, SpritePtr, FloatCurve, LayerBits, ObjectLink,
                 std::vector<FieldValue>, RecordValue>
        value;
};

// Turns node links of a template into objects of its copy.
class LinkResolver {
public:
    virtual ~LinkResolver() = default;
    virtual SceneObject* Resolve(NodeLink link) const = 0;
};

}  // namespace Platform
