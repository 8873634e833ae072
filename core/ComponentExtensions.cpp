/*
 * Changes a transform's world position one axis at a time, by reading it whole and writing it
 * back, and empties a transform of its children. The two ways of emptying differ in when the
 * children die, at the end of the frame or inside the call.
 */
#include "core/ComponentExtensions.h"

#include "platform/scene/Scene.h"

using Platform::Transform;
using Platform::Vec3;

void ComponentExtensions::SetPositionX(Transform& transform, float x) {
    const Vec3 p = transform.GetPosition();
    transform.SetPosition({x, p.y, p.z});
}

void ComponentExtensions::SetPositionY(Transform& transform, float y) {
    const Vec3 p = transform.GetPosition();
    transform.SetPosition({p.x, y, p.z});
}

void ComponentExtensions::SetPositionZ(Transform& transform, float z) {
    const Vec3 p = transform.GetPosition();
    transform.SetPosition({p.x, p.y, z});
}

void ComponentExtensions::DestroyChildren(Transform& transform) {
    Platform::Scene& scene = transform.GetSceneObject().GetScene();
    // From the last child down, so the indices still to visit stay put.
    for (int i = transform.ChildCount() - 1; i >= 0; --i) {
        scene.Destroy(transform.GetChild(i).GetSceneObject());
    }
    transform.DetachChildren();
}

void ComponentExtensions::DestroyChildrenInEditor(Transform& transform) {
    Platform::Scene& scene = transform.GetSceneObject().GetScene();
    for (int i = transform.ChildCount() - 1; i >= 0; --i) {
        // Destroying one child at once may take siblings with it, so the index is checked again
        // before use.
        if (i < transform.ChildCount()) {
            scene.DestroyImmediate(transform.GetChild(i).GetSceneObject());
        }
    }
    transform.DetachChildren();
}
