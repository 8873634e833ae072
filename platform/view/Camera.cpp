/*
 * Finds the scene's main camera and converts points between the world and the screen by
 * perspective. The two conversions are inverses away from the camera plane: both use the
 * Transform's position and rotation, the screen's aspect and TanHalfFov, and carry the depth along
 * the camera's z axis in z. The clip planes play no part in them.
 */
#include "platform/view/Camera.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <cmath>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(Camera, "Camera");

void Camera::DeclareFields(FieldDeclarations<Camera>& fields) {
    fields.Add("fieldOfView", &Camera::_fieldOfView).Range(1.0f, 179.0f);
    fields.Add("nearClipPlane", &Camera::_nearClipPlane).Range(0.01f, 1000.0f);
    fields.Add("farClipPlane", &Camera::_farClipPlane).Range(0.02f, 100000.0f);
}

// Goes through the roots in scene order and stops at the first active, enabled camera tagged
// MainCamera; null if there is none.
Camera* Camera::Main(const Scene& scene) {
    for (const Transform* root : scene.Roots()) {
        std::vector<Camera*> cameras;
        root->GetSceneObject().GetComponentsInChildren(cameras);
        for (Camera* camera : cameras) {
            if (camera->IsActiveAndEnabled() && camera->GetSceneObject().CompareTag("MainCamera")) {
                return camera;
            }
        }
    }
    return nullptr;
}

Vec2 Camera::ScreenSize() const { return GetScene().GetEngine().ScreenSize(); }

// Half the view's height at depth 1; the field of view is vertical, in degrees, so 90 gives 1.
float Camera::TanHalfFov() const { return std::tan(_fieldOfView * Deg2Rad * 0.5f); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& transform = GetTransform();
    const Vec3 local = glm::inverse(transform.GetRotation()) * (world - transform.GetPosition());
    const Vec2 screen = ScreenSize();
    const float aspect = screen.x / screen.y;
    // Points on the camera plane would divide by zero; nudge them off it.
    const float depth = std::abs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
    // With a 90 degree view on 1080 x 1920, local (0, 5, 10) gives x 0 and y 0.5, so pixel (540,
    // 1440).
    const float x = local.x / (depth * TanHalfFov() * aspect);
    const float y = local.y / (depth * TanHalfFov());
    // The z returned is the depth before the nudge. It is negative behind the camera, where x and
    // y come out mirrored, so callers must check its sign.
    return {(x + 1.0f) * 0.5f * screen.x, (y + 1.0f) * 0.5f * screen.y, local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 size = ScreenSize();
    const float aspect = size.x / size.y;
    // Undoes the projection at depth screen.z: pixel y 1440 of 1920 is 0.5, times depth 10 is 5
    // units up at 90 degrees. A depth of 0 gives the camera's own position.
    const float x = (screen.x / size.x * 2.0f - 1.0f) * screen.z * TanHalfFov() * aspect;
    const float y = (screen.y / size.y * 2.0f - 1.0f) * screen.z * TanHalfFov();
    const Transform& transform = GetTransform();
    return transform.GetPosition() + transform.GetRotation() * Vec3{x, y, screen.z};
}

}  // namespace Platform
