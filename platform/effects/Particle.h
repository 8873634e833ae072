#pragma once

#include "platform/effects/ParticleColor.h"
#include "platform/maths/Maths.h"

namespace Platform {

// One live particle, in world space. The window draws it as a camera-facing quad of
// `size` at `position` in `color`; the rest is the simulation's own.
struct Particle {
    Vec3 position{0.0f};
    float size = 0.0f;
    ParticleColor color;
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 0.0f;
};

}  // namespace Platform
