#pragma once

#include "platform/maths/Maths.h"

namespace Platform {

class Collider;

// One collider a ray met: where, and how far along the ray.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    float distance = 0.0f;
};

}  // namespace Platform
