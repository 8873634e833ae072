#pragma once

#include "platform/camera/FramingBody.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace ProjectHelper {

// A dolly zoom on the virtual camera beside it: changing the field of view moves the
// camera's distance, and changing the distance moves the field of view, so the extent
// of the view at the target's distance (`_width`, along the vertical field of view)
// stays the same. Angles are in degrees.
class CameraDollyZoom : public Platform::Component {
public:
    // Copies the camera's field of view and distance into this component, and the
    // width they give.
    void LoadSettingsFromVCam();
    void SetFieldOfView(float value);
    void SetDistance(float value);
    // The editor's hook, after a designer edits a value: loads from the camera, or
    // writes the unlocked value into it with the other following.
    void OnValuesEdited();

    // The lens's field of view and the body's distance; this component's own copies
    // when it has no camera.
    float FieldOfView() const;
    float Distance() const;
    float Width() const { return _width; }

    static void DeclareFields(Platform::FieldDeclarations<CameraDollyZoom>& fields);

protected:
    void OnCreate() override;

private:
    void SetLensFieldOfView(float value);
    void SetBodyDistance(float value);
    void SaveFOVToVCam();
    void SaveDistanceToVCam();
    bool FindCamera();

    bool _isLoadFromVCam = true;
    float _fieldOfView = 50.0f;
    bool _fieldOfViewLock = false;
    float _distance = 10.0f;
    bool _distanceLock = false;
    float _width = 5.0f;
    Platform::Ref<Platform::VirtualCamera> _virtualCam;
    // Inside _virtualCam, so valid while it lives.
    Platform::FramingBody* _framingBody = nullptr;
};

}  // namespace ProjectHelper
