#pragma once

#include "platform/scene/FrameSystem.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

class CameraBrain;
class CameraImpulseListener;
class Scene;
class VirtualCamera;

// The scene's camera rig (`scene.GetService<CameraRig>()`): the enabled virtual
// cameras, brains and shake listeners, which join it while enabled. In the camera
// step it runs them in that order, so every brain blends poses of this frame and
// every shake sits on the pose its brain just wrote.
class CameraRig final : public FrameSystem {
public:
    explicit CameraRig(Scene& scene);
    ~CameraRig() override;
    CameraRig(const CameraRig&) = delete;
    CameraRig& operator=(const CameraRig&) = delete;

    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);
    void Add(CameraImpulseListener& listener);
    void Remove(CameraImpulseListener& listener);

    // Enabled virtual cameras, in no particular order.
    std::span<VirtualCamera* const> Cameras() const { return _cameras; }
    // The enabled camera of highest priority; of equals, the one enabled last. Null
    // when none is enabled.
    VirtualCamera* Live() const;

    void OnCameraStep() override;

private:
    Scene& _scene;
    std::vector<VirtualCamera*> _cameras;
    std::vector<CameraBrain*> _brains;
    std::vector<CameraImpulseListener*> _listeners;
    std::uint64_t _enableCount = 0;
};

}  // namespace Platform
