#pragma once

#include "platform/maths/Maths.h"

namespace Platform {

// The rotation `weight` of the way from `from` to `to` along the shorter arc, as Slerp.
// Solvers run at full weight most frames; there the answer is `to` itself (on `from`'s side,
// as the shorter arc ends), with none of the arc's trigonometry.
inline Quat BlendRotation(Quat from, Quat to, float weight) {
    if (weight >= 1.0f) {
        return glm::normalize(glm::dot(from, to) < 0.0f ? -to : to);
    }
    return Slerp(from, to, weight);
}

}  // namespace Platform
