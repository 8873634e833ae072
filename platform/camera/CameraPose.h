#pragma once

#include "platform/maths/Maths.h"

namespace Platform {

// Where a camera stands, where it looks and how wide it sees: what a virtual camera
// wants and what the brain hands the main camera.
struct CameraPose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees

    // `from` at 0 and `to` at 1; t outside [0, 1] is clamped, so an overshooting ease
    // cannot swing the camera past either pose.
    static CameraPose Blend(const CameraPose& from, const CameraPose& to, float t) {
        const float k = Clamp01(t);
        return {from.position + (to.position - from.position) * k,
                Slerp(from.rotation, to.rotation, k),
                from.fieldOfView + (to.fieldOfView - from.fieldOfView) * k};
    }
};

}  // namespace Platform
