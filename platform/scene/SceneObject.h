#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/LiveObject.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Platform {

class Scene;

template <class T>
struct MomentsOf;

// An object of the scene: a name, a tag, a layer, an active flag, a transform
// and the components that give it behaviour. The scene owns it; code holds
// Ref<SceneObject> wherever the object may be destroyed first.
class SceneObject : public LiveObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();

    Scene& GetScene() const { return _scene; }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int GetLayer() const { return _layer; }
    void SetLayer(int layer);

    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    // Shows or hides the object with everything under it.
    void SetActive(bool active);
    bool IsPendingDestroy() const { return _pendingDestroy; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    Component& AddComponent(std::unique_ptr<Component> component, MomentSet moments);

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // This object first, then its parent chain.
    template <class T>
    T* GetComponentInParent() const;
    // This object first, then its descendants depth first; hidden objects are
    // searched only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Calls fn on this object, then on everything under it, depth first.
    template <class Fn>
    void ForEachInSubtree(Fn&& fn) {
        fn(*this);
        for (Transform* child : _transform.Children()) {
            child->GetSceneObject().ForEachInSubtree(fn);
        }
    }

private:
    friend class Scene;
    friend class TemplateCopier;
    friend class Transform;

    void RefreshActivation();
    bool ShouldBeActiveInHierarchy() const;

    Scene& _scene;
    Transform _transform{*this};
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _underConstruction = false;  // a template copy still being filled in
    bool _pendingDestroy = false;
    bool _beingDestroyed = false;
    std::size_t _sceneIndex = 0;
    std::vector<std::unique_ptr<Component>> _components;
};

// Which moments T overrides. Reads the overrides through a derived class, so
// they may be protected.
template <class T>
struct MomentsOf {
    struct Probe : T {
        template <class Member>
        static constexpr bool Overrides(Member) {
            return !std::is_same_v<Member, void (Component::*)()>;
        }
        static constexpr MomentSet Value =
            (Overrides(&Probe::OnFirstFrame) ? MomentSet(Moment::FirstFrame) : 0) |
            (Overrides(&Probe::OnPhysicsStep) ? MomentSet(Moment::PhysicsStep) : 0) |
            (Overrides(&Probe::OnUpdate) ? MomentSet(Moment::Update) : 0) |
            (Overrides(&Probe::OnLateUpdate) ? MomentSet(Moment::LateUpdate) : 0);
    };
    static constexpr MomentSet Value = Probe::Value;
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    return static_cast<T&>(
        AddComponent(std::make_unique<T>(std::forward<Args>(args)...), MomentsOf<T>::Value));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : _components) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            return match;
        }
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& component : _components) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            out.push_back(match);
        }
    }
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->GetParent()) {
        if (T* match = t->GetSceneObject().GetComponent<T>()) {
            return match;
        }
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) {
        return nullptr;
    }
    if (T* match = GetComponent<T>()) {
        return match;
    }
    for (const Transform* child : _transform.Children()) {
        if (T* match = child->GetSceneObject().GetComponentInChildren<T>(includeInactive)) {
            return match;
        }
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) {
        return;
    }
    GetComponents(out);
    for (const Transform* child : _transform.Children()) {
        child->GetSceneObject().GetComponentsInChildren(out, includeInactive);
    }
}

}  // namespace Platform
