#pragma once

#include "platform/camera/CameraPose.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/time/Easing.h"

#include <string>

namespace Platform {

class Camera;
class CameraRig;
class VirtualCamera;

// Sits on the main camera and gives it the live virtual camera's view: pose and field
// of view, each camera step. When the live camera changes it blends from the pose the
// main camera held to the new camera's (moving) pose over `_blendTime` seconds of game
// time, eased by `_blendEase`; a blend of 0 seconds, and the first live camera, cut.
// With no virtual camera enabled it leaves the main camera where it is.
class CameraBrain : public Component {
public:
    // The camera it took its view from in the last camera step, or null.
    VirtualCamera* LiveCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blending; }
    void SetBlend(float seconds, Ease ease);

    // The camera step's work: follows `live`, the rig's pick.
    void UpdateCamera(VirtualCamera* live, float deltaTime);

    static void DeclareFields(FieldDeclarations<CameraBrain>& fields);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    CameraPose CurrentPose() const;
    void Apply(const CameraPose& pose);

    float _blendTime = 1.0f;
    std::string _blendEase = "InOutCubic";

    Ease _ease = Ease::InOutCubic;
    Ref<Camera> _camera;
    CameraRig* _rig = nullptr;  // the scene's, which outlives every object
    Ref<VirtualCamera> _live;
    bool _hasDriven = false;  // has given the main camera a view before
    bool _blending = false;
    float _blendElapsed = 0.0f;
    CameraPose _blendFrom;
};

}  // namespace Platform
