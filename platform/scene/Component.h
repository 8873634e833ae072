#pragma once

#include "platform/fields/MemberTraits.h"
#include "platform/scene/LiveObject.h"
#include "platform/time/Routine.h"

#include <cstdint>
#include <string_view>

namespace Platform {

class FrameClock;
class Scene;
class SceneObject;
class Transform;

// The frame moments a component takes part in, found from its overrides.
enum class Moment : std::uint8_t {
    FirstFrame = 1 << 0,
    PhysicsStep = 1 << 1,
    Update = 1 << 2,
    LateUpdate = 1 << 3,
};
using MomentSet = std::uint8_t;

// Behaviour attached to a scene object. The engine calls the protected
// moments below; a component is enabled only while its own flag is set and its
// object is active in the hierarchy. Overrides of the moments must be public
// or protected (not private) so the engine can see which ones a class uses.
class Component : public LiveObject {
public:
    Component() = default;
    virtual ~Component() = default;

    SceneObject& GetSceneObject() const { return *_owner; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    const FrameClock& Time() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return _isLive; }

    // Runs the routine at once up to its first wait; it then resumes in the
    // routine step of later frames, and stops when this object is hidden or
    // destroyed. Returns a handle for StopRoutine.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls this component's own operation once, `seconds` of game time from
    // now; dropped if the component is destroyed first.
    template <auto Method>
    void CallAfter(float seconds);

protected:
    // At creation: the first time the object is active in the hierarchy.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    // Also just before destruction.
    virtual void OnDisable() {}
    // Once, in the frame after the component was first enabled.
    virtual void OnFirstFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnUpdate() {}
    // After every component's OnUpdate of the frame.
    virtual void OnLateUpdate() {}

private:
    friend class Scene;
    friend class SceneObject;
    friend class MomentList;
    template <class T>
    friend struct MomentsOf;

    void ScheduleCall(float seconds, void (*call)(Component&));

    SceneObject* _owner = nullptr;
    MomentSet _moments = 0;
    bool _enabled = true;
    bool _created = false;
    bool _isLive = false;   // enabled and in an active hierarchy: in the moment lists
    bool _started = false;  // has had its first-frame call
    int _listSlot[4] = {-1, -1, -1, -1};
};

template <auto Method>
void Component::CallAfter(float seconds) {
    using Owner = typename MemberOwner<decltype(Method)>::Type;
    ScheduleCall(seconds, [](Component& self) { (static_cast<Owner&>(self).*Method)(); });
}

}  // namespace Platform
