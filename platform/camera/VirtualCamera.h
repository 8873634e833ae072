#pragma once

#include "platform/camera/CameraLens.h"
#include "platform/camera/CameraPose.h"
#include "platform/camera/FramingBody.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace Platform {

class CameraRig;

// A camera the main camera can take its view from. Each frame, in the camera step
// (after the after-update calls and IK, so its targets have moved), it works out the
// pose it wants and puts its own object there: turned to look at `_lookAt`, and placed
// by its framing body so that `_follow` sits at the body's screen position and
// distance, with the body's damping. Without a look-at target it keeps its own
// rotation; without a follow target, its own position. The enabled camera of highest
// `_priority` is the live one (see CameraBrain).
class VirtualCamera : public Component {
public:
    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    Transform* Follow() const { return _follow.Get(); }
    void SetFollow(Transform* target) { _follow = target; }
    Transform* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(Transform* target) { _lookAt = target; }

    CameraLens& Lens() { return _lens; }
    const CameraLens& Lens() const { return _lens; }
    FramingBody& Body() { return _body; }
    const FramingBody& Body() const { return _body; }

    // The pose it stands in now: the one it worked out in the last camera step.
    CameraPose State() const;
    // Order of enabling among the scene's virtual cameras: higher is more recent.
    std::uint64_t EnabledSerial() const { return _enabledSerial; }

    // The camera step's work, for `aspect` = screen width / height. The first update
    // after enabling, and the one after SnapToTargets, jumps straight to the targets.
    void UpdatePose(float deltaTime, float aspect);
    void SnapToTargets() { _snap = true; }

    static void DeclareFields(FieldDeclarations<VirtualCamera>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraRig;

    Quat AimedRotation(Vec3 from, Quat current) const;
    std::pair<Vec3, Quat> Framing(Vec3 target, Quat rotation, float aspect) const;
    std::optional<Quat> AimedFraming(Vec3 target, Vec3 lookAt, Quat rotation, float aspect) const;
    // Where the follow target sits in the camera's axes.
    Vec3 InViewOffset(float aspect) const;
    Vec3 FramedPosition(Vec3 target, Quat rotation, float aspect) const;
    Vec3 Damped(Vec3 current, Vec3 desired, Quat rotation, float deltaTime) const;

    int _priority = 10;
    Ref<Transform> _follow;
    Ref<Transform> _lookAt;
    CameraLens _lens;
    FramingBody _body;

    CameraRig* _rig = nullptr;  // the scene's, which outlives every object
    std::uint64_t _enabledSerial = 0;
    bool _snap = true;
};

}  // namespace Platform
