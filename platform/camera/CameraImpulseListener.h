#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {

class Camera;
class CameraImpulses;
class CameraRig;

// Shakes the drawn view of the Camera beside it with the scene's camera impulses
// (CameraImpulseSource fires), each fading as its impulse says, times `_gain`. The
// shake moves only what is drawn (Camera::ShakeOffset), never the camera's object, so
// the brain's blends and the game's screen projections stay steady.
class CameraImpulseListener : public Component {
public:
    float Gain() const { return _gain; }
    void SetGain(float gain) { _gain = gain; }
    // The camera step's work, after the brains.
    void UpdateShake();

    static void DeclareFields(FieldDeclarations<CameraImpulseListener>& fields);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float _gain = 1.0f;

    Ref<Camera> _camera;
    CameraImpulses* _impulses = nullptr;  // the scene's, which outlive every object
    CameraRig* _rig = nullptr;
};

}  // namespace Platform
