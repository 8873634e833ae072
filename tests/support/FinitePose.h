#pragma once

#include "platform/maths/Maths.h"
#include "platform/scene/Transform.h"

namespace Testing {

// Whether the transform and everything below it hold finite poses.
inline bool PoseIsFinite(const Platform::Transform& transform) {
    if (!Platform::IsFinite(transform.GetPosition()) ||
        !Platform::IsFinite(transform.GetRotation())) {
        return false;
    }
    for (const Platform::Transform* child : transform.Children()) {
        if (!PoseIsFinite(*child)) {
            return false;
        }
    }
    return true;
}

}  // namespace Testing
