#include "platform/maths/Noise.h"

#include <stb_perlin.h>

#include <cmath>

namespace Platform {
namespace {

// stb's noise repeats every 256 units and converts its input to int, which is undefined
// past int's range; brought into [0, 256] first, any finite input gives the same value.
float IntoPeriod(float coordinate) {
    if (!std::isfinite(coordinate)) {
        return 0.0f;
    }
    return coordinate - 256.0f * std::floor(coordinate / 256.0f);
}

}  // namespace

float PerlinNoise(float x, float y) {
    // stb's noise spans about -1 to 1; wrap 0 keeps its own period.
    return 0.5f + 0.5f * stb_perlin_noise3(IntoPeriod(x), IntoPeriod(y), 0.0f, 0, 0, 0);
}

}  // namespace Platform
