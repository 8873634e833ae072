/*
 * Takes a scene's objects from creation to destruction and calls components and frame systems at
 * each step of a frame. RefreshComponent turns a component's enabled flag and its object's
 * activation into create, enable and disable calls, and into membership of the moment lists that
 * the Run steps walk. A component that has not started waits in the first-frame list before it
 * reaches the others. Destroy queues an object; EndFrame passes the queue to DestroyImmediate,
 * which disables the subtree before FreeObject releases it.
 */
#include "platform/scene/Scene.h"

#include "platform/diagnostics/FrameTimings.h"

#include "platform/scene/Engine.h"

#include <cassert>

namespace Platform {

Scene::Scene(Engine& engine, std::string name)
    : _engine(engine), _name(std::move(name)), _routines(engine.Clock()) {}

Scene::~Scene() {
    // Every object is disabled (and so unsubscribes) before anything is freed.
    while (!_roots.empty()) {
        DestroyImmediate(_roots.front()->GetSceneObject());
    }
}

const FrameClock& Scene::Time() const { return _engine.Clock(); }

SceneObject& Scene::NewObject(std::string name) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& created = *object;
    created._sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
    created._transform.Link(nullptr, _roots.size());
    return created;
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    SceneObject& created = NewObject(std::move(name));
    if (parent) {
        created._transform.SetParent(parent, false);
    }
    // A new object starts inactive. Refreshing after parenting lets a parent that is inactive keep
    // it so.
    created.RefreshActivation();
    return created;
}

void Scene::Destroy(SceneObject& object) {
    if (object._pendingDestroy || object._beingDestroyed) {
        return;
    }
    // The mark covers the subtree, so a later Destroy on a descendant adds no second entry to the
    // queue.
    object.ForEachInSubtree([](SceneObject& o) { o._pendingDestroy = true; });
    _pendingDestroy.emplace_back(object);
}

void Scene::DestroyImmediate(SceneObject& object) {
    if (object._beingDestroyed) {
        return;
    }
    // Set on the whole subtree before any callback runs: it makes ShouldBeActiveInHierarchy return
    // false, and a nested DestroyImmediate from an OnDisable returns at once.
    object.ForEachInSubtree([](SceneObject& o) { o._beingDestroyed = true; });
    object.RefreshActivation();  // disables every component below, top first
    object._transform.Unlink();
    FreeObject(object);
}

void Scene::FreeObject(SceneObject& object) {
    auto& children = object._transform._children;
    while (!children.empty()) {
        Transform* child = children.back();
        children.pop_back();
        child->_parent = nullptr;
        FreeObject(child->GetSceneObject());
    }
    for (const auto& component : object._components) {
        // RefreshActivation returns early for an object that was already inactive, so the routines
        // of its components are stopped here.
        _routines.StopAllOwnedBy(*component);
        LeaveMoments(*component);
    }
    const std::size_t index = object._sceneIndex;
    // Swap and pop, so no other object shifts: with five objects, freeing index 1 moves the one at
    // index 4 into its place. The pop deletes the object, so `object` must not be used after it.
    std::swap(_objects[index], _objects.back());
    _objects[index]->_sceneIndex = index;
    _objects.pop_back();
}

void Scene::RefreshComponent(Component& component) {
    const SceneObject& object = *component._owner;
    if (object._activeInHierarchy && !component._created) {
        // Set before the call, so a refresh from inside OnCreate cannot run it twice. A disabled
        // component on an active object is still created.
        component._created = true;
        component.OnCreate();
    }
    // Worked out after OnCreate, so an enabled flag changed there counts.
    const bool live = component._enabled && component._created && object._activeInHierarchy;
    if (live == component._isLive) {
        return;
    }
    // Recorded before the lists and callbacks, so a refresh nested in OnEnable or OnDisable
    // compares against the new state.
    component._isLive = live;
    if (live) {
        JoinMoments(component);
        component.OnEnable();
    } else {
        LeaveMoments(component);
        component.OnDisable();
    }
}

void Scene::JoinMoments(Component& component) {
    if (!component._started) {
        // Whatever moments it overrides, an unstarted component joins this list alone, so no
        // update or physics step reaches it before its first-frame turn.
        _firstFrame.Add(component);
        return;
    }
    const MomentSet moments = component._moments;
    if (moments & MomentSet(Moment::PhysicsStep)) {
        _physicsStep.Add(component);
    }
    if (moments & MomentSet(Moment::Update)) {
        _update.Add(component);
    }
    if (moments & MomentSet(Moment::LateUpdate)) {
        _lateUpdate.Add(component);
    }
}

void Scene::LeaveMoments(Component& component) {
    // Remove ignores a component that is not in the list, so there is no need to know which ones
    // it joined.
    _firstFrame.Remove(component);
    _physicsStep.Remove(component);
    _update.Remove(component);
    _lateUpdate.Remove(component);
}

void Scene::AddSystem(FrameSystem& system) { _systems.push_back(&system); }

void Scene::RemoveSystem(FrameSystem& system) { std::erase(_systems, &system); }

void Scene::RunPhysicsStep(float step, FrameTimings& timings) {
    const double begin = FrameTimings::Now();
    EachSystem([](FrameSystem& system) { system.OnPhysicsStepBegin(); });
    const double calls = FrameTimings::Now();
    _physicsStep.ForEach([](Component& c) { c.OnPhysicsStep(); });
    const double simulate = FrameTimings::Now();
    EachSystem([&](FrameSystem& system) { system.OnPhysicsSimulate(step); });
    const double end = FrameTimings::Now();
    // With readings 0, 1, 4 and 6, the systems get (1 - 0) + (6 - 4) = 3 and the component calls
    // get 4 - 1 = 3.
    timings.physicsSimulation += (calls - begin) + (end - simulate);
    timings.physicsStepCalls += simulate - calls;
}

void Scene::RunFirstFrameCalls() {
    _firstFrame.ForEach([this](Component& c) {
        // Joined before the call, so a component that disables itself in its
        // first frame leaves again.
        _firstFrame.Remove(c);
        // Must come before JoinMoments, which would otherwise put the component back in the
        // first-frame list.
        c._started = true;
        JoinMoments(c);
        if (c._moments & MomentSet(Moment::FirstFrame)) {
            c.OnFirstFrame();
        }
    });
}

void Scene::RunUpdates() {
    _update.ForEach([](Component& c) { c.OnUpdate(); });
}

void Scene::RunRoutines() { _routines.Run(); }

void Scene::RunTweenStep() {
    EachSystem([](FrameSystem& system) { system.OnTweenStep(); });
}

void Scene::RunPoseStep() {
    EachSystem([](FrameSystem& system) { system.OnPoseStep(); });
}

void Scene::RunSolveStep() {
    EachSystem([](FrameSystem& system) { system.OnSolveStep(); });
}

void Scene::RunCameraStep() {
    EachSystem([](FrameSystem& system) { system.OnCameraStep(); });
}

void Scene::RunLateUpdates() {
    _lateUpdate.ForEach([](Component& c) { c.OnLateUpdate(); });
}

void Scene::BeginFrame() {
    EachSystem([](FrameSystem& system) { system.OnFrameBegin(); });
}

void Scene::RunInputStep() {
    EachSystem([](FrameSystem& system) { system.OnInput(); });
}

void Scene::EndFrame() {
    // Destroying one object may schedule others; they go in this frame too.
    for (std::size_t i = 0; i < _pendingDestroy.size(); ++i) {
        // Null when the object went earlier, by DestroyImmediate or along with a parent.
        if (SceneObject* object = _pendingDestroy[i].Get()) {
            DestroyImmediate(*object);
        }
    }
    _pendingDestroy.clear();
    // Compacting moves members to lower slots, so it must stay outside any ForEach walk; after the
    // destruction it also closes the holes that left.
    _firstFrame.Compact();
    _physicsStep.Compact();
    _update.Compact();
    _lateUpdate.Compact();
    EachSystem([](FrameSystem& system) { system.OnFrameEnd(); });
}

}  // namespace Platform
