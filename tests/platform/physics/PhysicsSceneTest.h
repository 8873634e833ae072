#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/support/SceneFixture.h"

#include <array>

namespace Testing {

// A scene with its physics world and the ten-entry query buffers the game uses.
class PhysicsSceneTest : public SceneTest {
protected:
    // A new object at `position` carrying a fresh T.
    template <class T>
    T& Place(Platform::Vec3 position) {
        Platform::SceneObject& object = scene.CreateObject("Shape");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<T>();
    }

    Platform::PhysicsWorld& world = scene.GetPhysics();
    std::array<Platform::RaycastHit, 10> hits{};
    std::array<Platform::Collider*, 10> found{};
};

}  // namespace Testing
