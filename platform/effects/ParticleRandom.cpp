#include "platform/effects/ParticleRandom.h"

#include <cmath>

namespace Platform {

void ParticleRandom::Seed(std::uint32_t seed) {
    // Spread the seed over the state with splitmix64; xorshift must never hold 0.
    std::uint64_t z = static_cast<std::uint64_t>(seed) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    _state = z != 0 ? z : 0x9E3779B97F4A7C15ull;
}

std::uint64_t ParticleRandom::Next() {
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    return _state * 0x2545F4914F6CDD1Dull;
}

float ParticleRandom::Value() {
    // The top 24 bits over 2^24 - 1, so both 0 and 1 can come up.
    constexpr float largest = 16777215.0f;
    return static_cast<float>(Next() >> 40) / largest;
}

Vec3 ParticleRandom::InsideUnitSphere() {
    // Radius by the cube root keeps the density even through the ball.
    const Vec3 direction = InCone(180.0f);
    return direction * std::cbrt(Value());
}

Vec3 ParticleRandom::InCone(float degrees) {
    // Uniform over the cap: cos(theta) uniform between cos(angle) and 1.
    const float cosAngle = std::cos(std::clamp(degrees, 0.0f, 180.0f) * Deg2Rad);
    const float z = Range(cosAngle, 1.0f);
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const float turn = Value() * 2.0f * Pi;
    return {ring * std::cos(turn), ring * std::sin(turn), z};
}

}  // namespace Platform
