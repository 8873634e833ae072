/*
 * Passes a component's requests on to its owner's scene, which holds the clock and the routines.
 * Apart from SetEnabled, which checks for an owner, these calls count on the component being
 * attached to an object already.
 */
#include "platform/scene/Component.h"

#include "platform/diagnostics/DebugLog.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

Transform& Component::GetTransform() const { return _owner->GetTransform(); }

Scene& Component::GetScene() const { return _owner->GetScene(); }

const FrameClock& Component::Time() const { return GetScene().Time(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Stored before the refresh, so the scene works from the new flag. Without an owner the flag
    // is simply kept.
    _enabled = enabled;
    if (_owner) {
        GetScene().RefreshComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_owner->IsActiveInHierarchy()) {
        DebugLog::Write("StartRoutine on '" + GetTransform().GetPath() +
                        "' ignored: a routine cannot start while its object is hidden");
        // The routine was taken by value, so it ends here without reaching the scene.
        return {};
    }
    return GetScene().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) {
        GetScene().Routines().Stop(handle);
    }
}

void Component::StopAllRoutines() { GetScene().Routines().StopAllOwnedBy(*this); }

void Component::ScheduleCall(float seconds, void (*call)(Component&)) {
    GetScene().Routines().ScheduleCall(*this, seconds, call);
}

}  // namespace Platform
