/*
 * Keeps lists of the enabled cameras, brains and listeners and runs them in each camera step. The
 * lists hold plain pointers and own nothing: components add themselves when enabled and must
 * remove themselves when disabled. The rig registers with its scene on construction and leaves it
 * on destruction.
 */
#include "platform/camera/CameraRig.h"

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraImpulseListener.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace Platform {
namespace {

// Room for a rig of many shots, so enabling one mid-play allocates nothing.
constexpr std::size_t ReservedCameras = 16;

// Keeps the order of the remaining entries; an item that is not in the list changes nothing.
template <class T>
void Erase(std::vector<T*>& list, T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

CameraRig::CameraRig(Scene& scene) : _scene(scene) {
    _cameras.reserve(ReservedCameras);
    _brains.reserve(2);
    _listeners.reserve(2);
    _scene.AddSystem(*this);
}

CameraRig::~CameraRig() { _scene.RemoveSystem(*this); }

void CameraRig::Add(VirtualCamera& camera) {
    // Taken even when the camera is already listed, so adding it again makes it the newest.
    camera._enabledSerial = ++_enableCount;
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) {
        _cameras.push_back(&camera);
    }
}

void CameraRig::Remove(VirtualCamera& camera) { Erase(_cameras, camera); }

void CameraRig::Add(CameraBrain& brain) {
    if (std::find(_brains.begin(), _brains.end(), &brain) == _brains.end()) {
        _brains.push_back(&brain);
    }
}

void CameraRig::Remove(CameraBrain& brain) { Erase(_brains, brain); }

void CameraRig::Add(CameraImpulseListener& listener) {
    if (std::find(_listeners.begin(), _listeners.end(), &listener) == _listeners.end()) {
        _listeners.push_back(&listener);
    }
}

void CameraRig::Remove(CameraImpulseListener& listener) { Erase(_listeners, listener); }

VirtualCamera* CameraRig::Live() const {
    VirtualCamera* live = nullptr;
    for (VirtualCamera* camera : _cameras) {
        // Each Add hands out a higher serial, so list order does not settle ties: of two cameras
        // at priority 10 with serials 3 and 5, the second wins.
        if (!live || camera->Priority() > live->Priority() ||
            (camera->Priority() == live->Priority() &&
             camera->EnabledSerial() > live->EnabledSerial())) {
            live = camera;
        }
    }
    return live;
}

void CameraRig::OnCameraStep() {
    const float deltaTime = _scene.Time().DeltaTime();
    const Vec2 screen = _scene.GetEngine().ScreenSize();
    // A screen with no width or height gives 1, which avoids dividing by zero; 1600 by 800 gives
    // 2.
    const float aspect = screen.x > 0.0f && screen.y > 0.0f ? screen.x / screen.y : 1.0f;
    // Cameras that are not live are posed too, so their damping keeps up and a newly picked one is
    // already following its target.
    for (VirtualCamera* camera : _cameras) {
        camera->UpdatePose(deltaTime, aspect);
    }
    VirtualCamera* live = Live();
    for (CameraBrain* brain : _brains) {
        brain->UpdateCamera(live, deltaTime);
    }
    for (CameraImpulseListener* listener : _listeners) {
        listener->UpdateShake();
    }
}

}  // namespace Platform
