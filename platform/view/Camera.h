#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/scene/Component.h"

namespace Platform {

// A perspective camera looking along its object's forward direction. Screen
// points are pixels from the bottom-left corner (x right, y up) with z the
// depth in front of the camera, in world units.
class Camera : public Component {
public:
    // The scene's main camera: the first enabled camera on an object tagged
    // "MainCamera", or null when there is none.
    static Camera* Main(const Scene& scene);

    float FieldOfView() const { return _fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _nearClipPlane; }
    float FarClipPlane() const { return _farClipPlane; }
    Vec2 ScreenSize() const;

    // A shake of the drawn view only (CameraImpulseListener's), in world units; the
    // projections below ignore it, so taps and aims do not shake.
    Vec3 ShakeOffset() const { return _shakeOffset; }
    void SetShakeOffset(Vec3 offset) { _shakeOffset = IsFinite(offset) ? offset : Vec3{0.0f}; }

    // Points behind the camera get a negative z (and mirrored x and y).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The world point under a screen pixel, `screen.z` in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    static void DeclareFields(FieldDeclarations<Camera>& fields);

private:
    float TanHalfFov() const;

    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    Vec3 _shakeOffset{0.0f};
};

}  // namespace Platform
