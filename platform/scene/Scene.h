#pragma once

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/FrameSystem.h"
#include "platform/scene/MomentList.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/RoutineScheduler.h"
#include "platform/time/Tweens.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

struct FrameTimings;

class Engine;
class FrameClock;
class ObjectTemplate;

// Owns every scene object of one scene and runs their components' moments.
// The engine's frame calls the Run… steps in order.
class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return _engine; }
    const std::string& GetName() const { return _name; }
    const FrameClock& Time() const;

    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Copies of a template; the copy's components are created and enabled
    // before these return. At the top of the scene with the template's pose:
    SceneObject& Instantiate(const ObjectTemplate& original);
    // Under a parent, keeping the template's pose relative to it:
    SceneObject& Instantiate(const ObjectTemplate& original, Transform& parent);
    // At a world pose, at the top of the scene or under a parent:
    SceneObject& Instantiate(const ObjectTemplate& original, Vec3 position, Quat rotation,
                             Transform* parent = nullptr);

    // Destroys the object and everything under it at the end of this frame.
    void Destroy(SceneObject& object);
    // Destroys it now; never call it on an object whose code is running.
    void DestroyImmediate(SceneObject& object);

    // The first component of type T on an object active in the hierarchy,
    // top of the scene first, depth first.
    template <class T>
    T* FindFirst() const;
    // Every component of type T under the top of the scene, in the same order, into
    // `found` (cleared first), so a caller can reuse one buffer.
    template <class T>
    void FindAll(std::vector<T*>& found) const;

    std::vector<Transform*>& Roots() { return _roots; }
    const std::vector<Transform*>& Roots() const { return _roots; }
    std::size_t RootCount() const { return _roots.size(); }
    std::size_t ObjectCount() const { return _objects.size(); }

    RoutineScheduler& Routines() { return _routines; }
    Tweens& GetTweens() { return _tweens; }
    PhysicsWorld& GetPhysics() { return _physics; }
    void AddSystem(FrameSystem& system);
    void RemoveSystem(FrameSystem& system);

    // The scene's one T, a frame system made on first use (`T(Scene&)`, which joins the
    // scene's systems itself) and kept until the scene goes, after its objects. For
    // services the scene itself need not know of, such as animation.
    template <class T>
    T& GetService();
    // The scene's T if someone has made it, else null; for readers such as the
    // window, which should not make a service only to find it empty.
    template <class T>
    const T* FindService() const;

    // Frame steps, in the order the engine calls them.
    void BeginFrame();
    void RunInputStep();
    // Adds the time the physics world and the components' per-step calls took.
    void RunPhysicsStep(float step, FrameTimings& timings);
    void RunFirstFrameCalls();
    void RunUpdates();
    void RunRoutines();
    void RunTweenStep();
    void RunPoseStep();
    void RunSolveStep();
    void RunCameraStep();
    void RunLateUpdates();
    void EndFrame();

private:
    friend class Component;
    friend class SceneObject;
    friend class TemplateCopier;

    // One address per service type.
    template <class T>
    static const void* ServiceKey() {
        static constexpr char key = 0;
        return &key;
    }

    // By index, not by iterator: a step may make a service (a click placing a
    // level, a tween's completion showing the first canvas), which joins the
    // list at its end and takes its part from this walk on.
    template <class Step>
    void EachSystem(Step step) {
        for (std::size_t i = 0; i < _systems.size(); ++i) {
            step(*_systems[i]);
        }
    }

    SceneObject& NewObject(std::string name);
    void RefreshComponent(Component& component);
    void JoinMoments(Component& component);
    void LeaveMoments(Component& component);
    void FreeObject(SceneObject& object);

    Engine& _engine;
    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Transform*> _roots;
    std::vector<Ref<SceneObject>> _pendingDestroy;
    MomentList _firstFrame{0};
    MomentList _physicsStep{1};
    MomentList _update{2};
    MomentList _lateUpdate{3};
    RoutineScheduler _routines;
    std::vector<FrameSystem*> _systems;
    Tweens _tweens{*this};         // joins _systems, so it comes after it
    PhysicsWorld _physics{*this};  // likewise
    // Made on first use; after _systems, which they leave as they go.
    std::vector<std::pair<const void*, std::unique_ptr<FrameSystem>>> _services;
};

template <class T>
T& Scene::GetService() {
    for (auto& [type, service] : _services) {
        if (type == ServiceKey<T>()) {
            return static_cast<T&>(*service);
        }
    }
    auto made = std::make_unique<T>(*this);
    T& service = *made;
    _services.emplace_back(ServiceKey<T>(), std::move(made));
    return service;
}

template <class T>
const T* Scene::FindService() const {
    for (const auto& [type, service] : _services) {
        if (type == ServiceKey<T>()) {
            return static_cast<const T*>(service.get());
        }
    }
    return nullptr;
}

template <class T>
T* Scene::FindFirst() const {
    for (const Transform* root : _roots) {
        if (T* match = root->GetSceneObject().GetComponentInChildren<T>()) {
            return match;
        }
    }
    return nullptr;
}

template <class T>
void Scene::FindAll(std::vector<T*>& found) const {
    found.clear();
    for (const Transform* root : _roots) {
        root->GetSceneObject().GetComponentsInChildren(found);
    }
}

}  // namespace Platform
