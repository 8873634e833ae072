#include "platform/Noise.h"

#include <stb_perlin.h>

namespace Platform {

float PerlinNoise(float x, float y) {
    // stb's noise spans about -1 to 1; wrap 0 means no tiling.
    return 0.5f + 0.5f * stb_perlin_noise3(x, y, 0.0f, 0, 0, 0);
}

}  // namespace Platform
