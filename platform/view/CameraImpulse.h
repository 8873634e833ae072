#pragma once

#include "platform/maths/Maths.h"

namespace Platform {

// One fired camera shake: where and when it started and its shape. The shake at a
// listener is direction × strength, swinging at `frequency` (none at 0), fading as the
// square of the time left over `duration`, and falling off linearly to nothing at
// `dissipationDistance` from `position`.
struct CameraImpulse {
    double time = 0.0;  // game time of the fire
    Vec3 position{0.0f};
    Vec3 direction{0.0f, 1.0f, 0.0f};  // unit
    float strength = 1.0f;
    float duration = 0.2f;
    float frequency = 15.0f;  // swings a second
    float dissipationDistance = 100.0f;

    // The offset this impulse gives a listener at `at`, `time` seconds of game time.
    Vec3 OffsetAt(double atTime, Vec3 at) const;
};

}  // namespace Platform
