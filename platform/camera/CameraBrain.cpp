/*
 * Drives its own object, and the Camera beside it, from whichever virtual camera it is handed.
 * UpdateCamera spots a change of live camera, keeps the present pose as the blend's start and
 * mixes from it toward the new camera's state, read afresh on each call. Apply writes the result
 * to the transform, and CurrentPose reads it back from there when the next change comes.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/camera/CameraRig.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/diagnostics/DebugLog.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/view/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(CameraBrain, "CameraBrain");

namespace {

// Summed frame times can land a hair under the blend time; a remainder this small counts as
// finished.
constexpr float BlendSlack = 1e-5f;  // seconds

Ease EaseOf(const std::string& name) {
    return Platform::EaseNamed(name).value_or(
        Ease::InOutCubic);  // the data allows only known names
}

}  // namespace

void CameraBrain::DeclareFields(FieldDeclarations<CameraBrain>& fields) {
    fields.Add("_blendTime", &CameraBrain::_blendTime).Range(0.0f, 60.0f);
    fields.Add("_blendEase", &CameraBrain::_blendEase).OneOf(EaseNames());
}

// A running blend takes the new values at once: 0.5 seconds into a blend of 2, a call with 1
// second moves progress from 0.25 to 0.5.
void CameraBrain::SetBlend(float seconds, Ease ease) {
    _blendTime = std::max(seconds, 0.0f);
    _ease = ease;
}

void CameraBrain::OnCreate() {
    _ease = EaseOf(_blendEase);
    _camera = GetSceneObject().GetComponent<Camera>();
    if (!_camera.Get()) {
        DebugLog::Write("CameraBrain on '" + GetTransform().GetPath() +
                        "' has no Camera beside it: it moves the object but sets no field of view");
    }
}

void CameraBrain::OnEnable() {
    _rig = &GetScene().GetService<CameraRig>();
    _rig->Add(*this);
}

void CameraBrain::OnDisable() {
    if (_rig) {
        _rig->Remove(*this);
    }
}

CameraPose CameraBrain::CurrentPose() const {
    const Transform& transform = GetTransform();
    const Camera* camera = _camera.Get();
    return {transform.GetPosition(), transform.GetRotation(),
            camera ? camera->FieldOfView() : 60.0f};
}

void CameraBrain::UpdateCamera(VirtualCamera* live, float deltaTime) {
    // Forgetting the live camera makes the next one count as a change, even if it is the same one.
    // `_hasDriven` stays set, so that return blends from the pose held meanwhile.
    if (!live) {
        _live = nullptr;
        _blending = false;
        return;
    }
    if (live != _live.Get()) {
        // A change in the middle of a blend starts from where the view is now.
        _blending = _hasDriven && _blendTime > 0.0f;
        _blendElapsed = 0.0f;
        _blendFrom = CurrentPose();
        _live = live;
    }
    CameraPose pose = live->State();
    if (_blending) {
        _blendElapsed += std::max(deltaTime, 0.0f);
        // A blend of whole frames ends on its last one, whatever the rounding.
        const float progress =
            _blendElapsed >= _blendTime - BlendSlack ? 1.0f : Clamp01(_blendElapsed / _blendTime);
        pose = CameraPose::Blend(_blendFrom, pose, Eased(_ease, progress));
        // Cleared only after the pose is mixed, so the last blended frame still goes through
        // Blend, with progress 1.
        _blending = progress < 1.0f;
    }
    Apply(pose);
    _hasDriven = true;
}

void CameraBrain::Apply(const CameraPose& pose) {
    // One bad number drops the whole pose, and the object and Camera keep their last view.
    if (!IsFinite(pose.position) || !IsFinite(pose.rotation) || !std::isfinite(pose.fieldOfView)) {
        return;
    }
    GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* camera = _camera.Get()) {
        camera->SetFieldOfView(std::clamp(pose.fieldOfView, 1.0f, 179.0f));
    }
}

}  // namespace Platform
