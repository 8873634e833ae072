/*
 * Works out whether an object is active in the hierarchy and carries each change down to its
 * components and children. The result is cached in _activeInHierarchy, which
 * Scene::RefreshComponent reads to decide whether a component is live.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/Scene.h"

#include <cassert>

namespace Platform {

SceneObject::SceneObject(Scene& scene, std::string name) : _scene(scene), _name(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "a layer index runs from 0 to 31");
    _layer = layer;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    RefreshActivation();
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component, MomentSet moments) {
    Component& added = *component;
    added._owner = this;
    added._moments = moments;
    _components.push_back(std::move(component));
    // Owner, moments and list entry are in place by now because this may call OnCreate and
    // OnEnable at once.
    _scene.RefreshComponent(added);
    return added;
}

bool SceneObject::ShouldBeActiveInHierarchy() const {
    if (!_activeSelf || _underConstruction || _beingDestroyed) {
        return false;
    }
    const Transform* parent = _transform.GetParent();
    // One level up is enough: the parent's cached flag already takes in its own ancestors.
    return !parent || parent->GetSceneObject()._activeInHierarchy;
}

void SceneObject::RefreshActivation() {
    const bool active = ShouldBeActiveInHierarchy();
    if (active == _activeInHierarchy) {
        return;  // nothing under this object changes either
    }
    // Stored before the walk, since the component refreshes and the children's own checks read it.
    _activeInHierarchy = active;
    // Walk by index: callbacks may add components or children as we go.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& component = *_components[i];
        if (!active) {
            // Routines stop before the refresh below can call OnDisable.
            _scene.Routines().StopAllOwnedBy(component);
        }
        _scene.RefreshComponent(component);
    }
    for (std::size_t i = 0; i < _transform._children.size(); ++i) {
        _transform._children[i]->_owner.RefreshActivation();
    }
}

}  // namespace Platform
