#pragma once

#include "platform/maths/Maths.h"
#include "platform/ui/UIRect.h"

#include <cmath>

namespace Platform {

// Where an element sits: its own rectangle in its parent's canvas units (before
// its scale), and the map from those units to the screen, screen = offset +
// scale * local, which carries every ancestor's scale and the canvas's.
struct UIPlacement {
    UIRect rect;
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};

    Vec2 ToScreen(Vec2 local) const { return offset + scale * local; }
    // Non-finite or zero scales map the point to the offset rather than to NaN.
    Vec2 FromScreen(Vec2 screen) const {
        const auto inverse = [](float s) { return std::abs(s) > 1e-12f ? 1.0f / s : 0.0f; };
        return (screen - offset) * Vec2{inverse(scale.x), inverse(scale.y)};
    }
    UIRect ScreenRect() const { return UIRect::Spanning(ToScreen(rect.min), ToScreen(rect.max)); }
};

}  // namespace Platform
