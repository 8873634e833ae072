#pragma once

#include "platform/maths/Maths.h"

#include <cstdint>

namespace Platform {

// A particle system's own random numbers (xorshift64*): small, fast, and apart from the
// game's generator, so how many particles a frame emits never changes what the game draws.
class ParticleRandom {
public:
    void Seed(std::uint32_t seed);

    // Uniform in [0, 1].
    float Value();
    // Uniform between the two ends, in either order.
    float Range(float a, float b) { return a + (b - a) * Value(); }
    // A point uniformly inside the unit ball.
    Vec3 InsideUnitSphere();
    // A unit direction uniformly spread over the cap within `degrees` of +z; 180 is any.
    Vec3 InCone(float degrees);

private:
    std::uint64_t Next();

    std::uint64_t _state = 0x9E3779B97F4A7C15ull;
};

}  // namespace Platform
