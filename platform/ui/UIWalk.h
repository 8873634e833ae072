#pragma once

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPlacement.h"

namespace Platform {

// Visits the canvas's object and every active object below it in draw order
// (depth first, parents before children) with its placement:
// visit(SceneObject&, const UIPlacement&). Hidden objects are skipped with
// everything under them. Allocates nothing.
template <class Visit>
void WalkPlaced(SceneObject& object, const UIPlacement& placement, Visit& visit) {
    visit(object, placement);
    const Transform& transform = object.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        Transform& child = transform.GetChild(i);
        SceneObject& childObject = child.GetSceneObject();
        if (!childObject.IsActiveInHierarchy()) {
            continue;
        }
        WalkPlaced(
            childObject,
            RectTransform::PlaceChild(placement, childObject.GetComponent<RectTransform>(), child),
            visit);
    }
}

template <class Visit>
void WalkCanvas(const Canvas& canvas, Visit&& visit) {
    SceneObject& root = canvas.GetSceneObject();
    if (root.IsActiveInHierarchy()) {
        WalkPlaced(root, canvas.RootPlacement(), visit);
    }
}

}  // namespace Platform
