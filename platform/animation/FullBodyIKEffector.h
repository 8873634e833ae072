#pragma once

#include "platform/maths/Maths.h"

namespace Platform {

// A goal of the full-body solver for one part of the body. Weights run from 0 (the goal
// is ignored) to 1 (met where the body allows) and are scaled by the solver's master
// weight; values outside are clamped. A goal that is not finite is ignored.
struct FullBodyIKEffector {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};

}  // namespace Platform
