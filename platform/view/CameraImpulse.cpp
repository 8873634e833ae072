/*
 * Works out one shake's offset for a moment and a place by multiplying a time fade, a cosine swing
 * and a distance fade.
 */
#include "platform/view/CameraImpulse.h"

#include <algorithm>
#include <cmath>

namespace Platform {

Vec3 CameraImpulse::OffsetAt(double atTime, Vec3 at) const {
    const auto age = static_cast<float>(atTime - time);
    // The negated comparison also catches a NaN age.
    if (!(age >= 0.0f) || age >= duration || duration <= 0.0f) {
        return Vec3{0.0f};
    }
    // Halfway through, `left` is 0.5, so a quarter of the strength remains.
    const float left = 1.0f - age / duration;
    const float swing = frequency > 0.0f ? std::cos(2.0f * Pi * frequency * age) : 1.0f;
    const float reach =
        dissipationDistance > 0.0f
            ? std::max(0.0f, 1.0f - glm::length(at - position) / dissipationDistance)
            : 0.0f;
    return direction * (strength * left * left * swing * reach);
}

}  // namespace Platform
