#pragma once

#include "platform/maths/Maths.h"

#include <algorithm>

namespace Platform {

// An axis-aligned rectangle, y up: in canvas units or in screen pixels.
struct UIRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    // Edges included, so a press on a button's border counts.
    bool Contains(Vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    // Corners put back in order after a negative scale flipped them.
    static UIRect Spanning(Vec2 a, Vec2 b) { return {glm::min(a, b), glm::max(a, b)}; }
};

}  // namespace Platform
