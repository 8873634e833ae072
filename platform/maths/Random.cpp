#include "platform/maths/Random.h"

#include <algorithm>
#include <random>

namespace Platform {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

void Random::Seed(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    return std::uniform_int_distribution<int>{min, max - 1}(Generator());
}

float Random::Range(float min, float max) {
    // Rounding in min + (max - min) can land an ulp past max when Value() is 1.
    const float value = min + (max - min) * Value();
    return min <= max ? std::clamp(value, min, max) : std::clamp(value, max, min);
}

float Random::Value() {
    // Dividing by the largest draw, not by its count, makes 1 reachable.
    constexpr double largest = static_cast<double>(std::mt19937::max());
    return static_cast<float>(static_cast<double>(Generator()()) / largest);
}

}  // namespace Platform
