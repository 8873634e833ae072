/*
 * Samples the scene's impulses where the camera stands and hands the Camera the scaled result as
 * its shake offset. CameraRig calls UpdateShake while the component is enabled, using the Camera
 * and impulse service looked up in OnCreate.
 */
#include "platform/camera/CameraImpulseListener.h"

#include "platform/camera/CameraRig.h"
#include "platform/diagnostics/DebugLog.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/FrameClock.h"
#include "platform/view/Camera.h"
#include "platform/view/CameraImpulses.h"

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(CameraImpulseListener, "CameraImpulseListener");

void CameraImpulseListener::DeclareFields(FieldDeclarations<CameraImpulseListener>& fields) {
    fields.Add("_gain", &CameraImpulseListener::_gain).Range(0.0f, 100.0f);
}

void CameraImpulseListener::OnCreate() {
    _impulses = &GetScene().GetService<CameraImpulses>();
    _camera = GetSceneObject().GetComponent<Camera>();
    if (!_camera.Get()) {
        DebugLog::Write("CameraImpulseListener on '" + GetTransform().GetPath() +
                        "' has no Camera beside it: nothing shakes");
    }
}

void CameraImpulseListener::OnEnable() {
    _rig = &GetScene().GetService<CameraRig>();
    _rig->Add(*this);
}

void CameraImpulseListener::OnDisable() {
    if (_rig) {
        _rig->Remove(*this);
    }
    // Once off the rig no further UpdateShake comes, so the last offset is zeroed here instead of
    // staying on the Camera.
    if (Camera* camera = _camera.Get()) {
        camera->SetShakeOffset(Vec3{0.0f});
    }
}

void CameraImpulseListener::UpdateShake() {
    Camera* camera = _camera.Get();
    if (!camera || !_impulses) {
        return;
    }
    const Vec3 shake =
        _impulses->ShakeAt(Time().Time(), camera->GetTransform().GetPosition()) * _gain;
    // A single component that is not finite zeroes the whole offset for this step.
    camera->SetShakeOffset(IsFinite(shake) ? shake : Vec3{0.0f});
}

}  // namespace Platform
