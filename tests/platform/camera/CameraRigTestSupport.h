#pragma once

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/view/Camera.h"
#include "tests/support/SceneFixture.h"

#include <string>

namespace CameraTesting {

// A portrait phone screen, as the game ships.
inline constexpr Platform::Vec2 Portrait{540.0f, 960.0f};

// A main camera with a brain that cuts (blend 0) unless a test sets one, on a
// portrait screen.
class CameraRigTest : public Testing::SceneTest {
protected:
    CameraRigTest() {
        engine.SetScreenSize(Portrait);
        Platform::SceneObject& object = scene.CreateObject("Main Camera");
        object.SetTag("MainCamera");
        camera = &object.AddComponent<Platform::Camera>();
        brain = &object.AddComponent<Platform::CameraBrain>();
        brain->SetBlend(0.0f, Platform::Ease::Linear);
    }

    // A virtual camera standing at `position`, looking along +z, with no targets.
    Platform::VirtualCamera& AddVirtualCamera(const std::string& name, int priority,
                                              Platform::Vec3 position = Platform::Vec3{0.0f}) {
        Platform::SceneObject& object = scene.CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& virtualCamera = object.AddComponent<Platform::VirtualCamera>();
        virtualCamera.SetPriority(priority);
        return virtualCamera;
    }

    Platform::Transform& AddPoint(const std::string& name, Platform::Vec3 position) {
        Platform::Transform& point = scene.CreateObject(name).GetTransform();
        point.SetPosition(position);
        return point;
    }

    Platform::Vec3 CameraPosition() const { return camera->GetTransform().GetPosition(); }

    Platform::Camera* camera;
    Platform::CameraBrain* brain;
};

}  // namespace CameraTesting
