#pragma once

#include "platform/render/Material.h"

#include <cmath>

namespace Platform {

// A colour an element may take: every channel finite, then kept to 0..1, so
// an overshooting tween stays a colour. False leaves `rgb` and `alpha` as they were.
inline bool KeepColor(Color color, Vec3& rgb, float& alpha) {
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(color[i])) {
            return false;
        }
    }
    const Color clamped = glm::clamp(color, Color{0.0f}, Color{1.0f});
    rgb = Vec3{clamped};
    alpha = clamped.a;
    return true;
}

}  // namespace Platform
