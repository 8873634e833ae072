/*
 * Keeps width = 2 * distance * tan(field of view / 2) true for the camera. Loading takes the field
 * of view and distance from the camera and derives the width; each setter then holds that width,
 * writes its own value to the camera and solves for the other. `_framingBody` points into the
 * camera, so it is used only after checking that `_virtualCam` is alive.
 */
#include "helicopter/CameraDollyZoom.h"

#include "platform/scene/SceneObject.h"

#include <cmath>

namespace ProjectHelper {

SKYHOIST_REGISTER_COMPONENT(CameraDollyZoom, "CameraDollyZoom");

namespace {

// Degrees to radians, halving the angle on the way: the view's half-angle.
constexpr float HalfDegreeToRadian = 0.008726646f;
constexpr float DegreeToRadian = 0.017453292f;
// Narrower than this there is no view left to keep; the lens allows 1 to 179 degrees.
constexpr float SmallestTangent = 1e-6f;

}  // namespace

void CameraDollyZoom::DeclareFields(Platform::FieldDeclarations<CameraDollyZoom>& fields) {
    fields.Add("_isLoadFromVCam", &CameraDollyZoom::_isLoadFromVCam);
    fields.Add("_fieldOfView", &CameraDollyZoom::_fieldOfView).Range(1.0f, 179.0f);
    fields.Add("_fieldOfViewLock", &CameraDollyZoom::_fieldOfViewLock);
    fields.Add("_distance", &CameraDollyZoom::_distance).Range(0.01f, 10000.0f);
    fields.Add("_distanceLock", &CameraDollyZoom::_distanceLock);
    fields.Add("_width", &CameraDollyZoom::_width).Range(0.001f, 100000.0f);
}

// The body must be found before loading, which does nothing without it. With a camera present, its
// values replace the authored field of view, distance and width.
void CameraDollyZoom::OnCreate() {
    _virtualCam = GetSceneObject().GetComponent<Platform::VirtualCamera>();
    _framingBody = _virtualCam.Get() ? &_virtualCam.Get()->Body() : nullptr;
    LoadSettingsFromVCam();
}

bool CameraDollyZoom::FindCamera() {
    if (!_virtualCam.Get()) {
        _virtualCam = GetSceneObject().GetComponent<Platform::VirtualCamera>();
        // The old pointer led into a camera that is gone, so it is dropped before the new camera's
        // body is taken.
        _framingBody = nullptr;
        if (!_virtualCam.Get()) {
            return false;
        }
    }
    if (!_framingBody) {
        _framingBody = &_virtualCam.Get()->Body();
    }
    return true;
}

float CameraDollyZoom::FieldOfView() const {
    const Platform::VirtualCamera* camera = _virtualCam.Get();
    return camera ? camera->Lens().fieldOfView : _fieldOfView;
}

float CameraDollyZoom::Distance() const {
    return _virtualCam.Get() && _framingBody ? _framingBody->cameraDistance : _distance;
}

void CameraDollyZoom::SetLensFieldOfView(float value) {
    if (Platform::VirtualCamera* camera = _virtualCam.Get(); camera && std::isfinite(value)) {
        camera->Lens().fieldOfView = value;
    }
}

void CameraDollyZoom::SetBodyDistance(float value) {
    if (_virtualCam.Get() && _framingBody && std::isfinite(value)) {
        _framingBody->cameraDistance = value;
    }
}

void CameraDollyZoom::LoadSettingsFromVCam() {
    if (!_virtualCam.Get() || !_framingBody) {
        return;
    }
    _fieldOfView = FieldOfView();
    _distance = Distance();
    // A 50 degree view at distance 10 gives 2 * 10 * tan(25°), about 9.33.
    _width = 2.0f * _distance * std::tan(_fieldOfView * HalfDegreeToRadian);
}

void CameraDollyZoom::SaveDistanceToVCam() {
    if (!_virtualCam.Get() || !_framingBody) {
        return;
    }
    SetBodyDistance(_distance);
    // Zero would divide by zero, so the field of view then stays as it was. With width 9.33,
    // distance 5 gives about 86 degrees.
    if (_distance > 0.0f) {
        _fieldOfView = 2.0f * std::atan(_width / _distance * 0.5f) / DegreeToRadian;
        SetLensFieldOfView(_fieldOfView);
    }
}

void CameraDollyZoom::SaveFOVToVCam() {
    if (!_virtualCam.Get() || !_framingBody) {
        return;
    }
    SetLensFieldOfView(_fieldOfView);
    // Reads the lens back instead of using `_fieldOfView`: a non-finite value is not written, and
    // the distance must match what the lens holds.
    const float tangent = std::tan(FieldOfView() * HalfDegreeToRadian);
    if (tangent > SmallestTangent) {
        _distance = _width / (2.0f * tangent);
        SetBodyDistance(_distance);
    }
}

void CameraDollyZoom::SetFieldOfView(float value) {
    _fieldOfView = value;
    SaveFOVToVCam();
}

void CameraDollyZoom::SetDistance(float value) {
    _distance = value;
    SaveDistanceToVCam();
}

void CameraDollyZoom::OnValuesEdited() {
    if (!FindCamera()) {
        return;
    }
    // Loading takes precedence over both locks. With neither value locked, the distance drives and
    // the field of view follows.
    if (_isLoadFromVCam) {
        LoadSettingsFromVCam();
    } else if (!_fieldOfViewLock) {
        SaveDistanceToVCam();
    } else if (!_distanceLock) {
        SaveFOVToVCam();
    } else {
        // With both locked nothing is written to the camera; only this component's distance is
        // recomputed, from the width and the lens.
        const float tangent = std::tan(FieldOfView() * HalfDegreeToRadian);
        if (tangent > SmallestTangent) {
            _distance = _width / (2.0f * tangent);
        }
    }
}

}  // namespace ProjectHelper
