#pragma once

#include <cstdint>

namespace Platform {

// The game's one global random generator. The game itself never seeds it, so
// every run differs; the runner and the tests seed it for reproducible runs.
class Random {
public:
    Random() = delete;

    static void Seed(std::uint32_t seed);

    // Uniform integer with min <= result < max; returns min when max <= min.
    static int Range(int min, int max);

    // Uniform float in [min, max]; both ends can come up.
    static float Range(float min, float max);

    // Uniform float in [0, 1]; both ends can come up.
    static float Value();
};

}  // namespace Platform
