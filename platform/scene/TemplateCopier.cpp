/*
 * Implements the Scene::Instantiate overloads, each of which uses a fresh TemplateCopier for one
 * copy. Build walks the template depth first and fills _objects; Activate walks the same tree in
 * the same order, so a running index pairs each node with its object. Build must therefore run
 * before Activate. Parenting and world placement happen between the two, while the objects are
 * still marked as under construction.
 */
#include "platform/fields/ComponentType.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"

namespace Platform {

// Builds a copy of a template in three passes: the objects with their
// components (nothing runs yet), then the authored fields (links can now find
// their objects), then activation, which creates and enables the components.
class TemplateCopier final : public LinkResolver {
public:
    TemplateCopier(Scene& scene, const ObjectTemplate& original)
        : _scene(scene), _original(original) {}

    SceneObject& Build() { return BuildNode(_original.Root(), nullptr); }

    void Activate(SceneObject& root) {
        std::size_t index = 0;
        ApplyFields(_original.Root(), index);
        for (SceneObject* object : _objects) {
            object->_underConstruction = false;
        }
        root.RefreshActivation();
    }

    // A link holds an index into _objects: with three objects built, 0 to 2 resolve, while -1 and
    // 3 give null.
    SceneObject* Resolve(NodeLink link) const override {
        const bool inside = link.node >= 0 && static_cast<std::size_t>(link.node) < _objects.size();
        return inside ? _objects[static_cast<std::size_t>(link.node)] : nullptr;
    }

private:
    SceneObject& BuildNode(const TemplateNode& node, Transform* parent) {
        SceneObject& object = _scene.NewObject(node.name);
        // Set before the object is linked, because SetParent ends in RefreshActivation.
        object._underConstruction = true;
        _objects.push_back(&object);
        if (parent) {
            object.GetTransform().SetParent(parent, false);
        }
        object.SetTag(node.tag);
        object.SetLayer(node.layer);
        object._activeSelf = node.active;
        Transform& transform = object.GetTransform();
        transform.SetLocalPosition(node.localPosition);
        transform.SetLocalRotation(node.localRotation);
        transform.SetLocalScale(node.localScale);
        // Added in recipe order, since ApplyFields finds the component for recipe i at position i.
        for (const ComponentRecipe& recipe : node.components) {
            object.AddComponent(recipe.type->Create(), recipe.type->Moments());
        }
        for (const TemplateNode& child : node.children) {
            BuildNode(child, &transform);
        }
        return object;
    }

    // The index is shared by the whole recursion. For a root with children A and C, where A has a
    // child B, the nodes take 0 for the root, 1 for A, 2 for B and 3 for C, the order in which
    // BuildNode stored them.
    void ApplyFields(const TemplateNode& node, std::size_t& index) {
        SceneObject& object = *_objects[index++];
        for (std::size_t i = 0; i < node.components.size(); ++i) {
            for (const auto& [field, value] : node.components[i].values) {
                field->Apply(*object.Components()[i], value, *this);
            }
        }
        for (const TemplateNode& child : node.children) {
            ApplyFields(child, index);
        }
    }

    Scene& _scene;
    const ObjectTemplate& _original;
    std::vector<SceneObject*> _objects;  // in the template's depth-first order
};

SceneObject& Scene::Instantiate(const ObjectTemplate& original) {
    TemplateCopier copier{*this, original};
    SceneObject& root = copier.Build();
    copier.Activate(root);
    return root;
}

SceneObject& Scene::Instantiate(const ObjectTemplate& original, Transform& parent) {
    TemplateCopier copier{*this, original};
    SceneObject& root = copier.Build();
    // Keeps the template's local pose, which so becomes relative to the given parent.
    root.GetTransform().SetParent(&parent, false);
    copier.Activate(root);
    return root;
}

SceneObject& Scene::Instantiate(const ObjectTemplate& original, Vec3 position, Quat rotation,
                                Transform* parent) {
    TemplateCopier copier{*this, original};
    SceneObject& root = copier.Build();
    root.GetTransform().SetParent(parent, false);
    // The pose is in world space, so it can be converted to local values only once the parent is
    // linked.
    root.GetTransform().SetPositionAndRotation(position, rotation);
    copier.Activate(root);
    return root;
}

}  // namespace Platform
