#pragma once

namespace Platform {

// Smooth two-dimensional Perlin noise, about 0 to 1 (0.5 on whole-number
// coordinates). Deterministic: the same point always gives the same value. It repeats every
// 256 units; infinite or NaN coordinates read as 0.
float PerlinNoise(float x, float y);

}  // namespace Platform
