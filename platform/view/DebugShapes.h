#pragma once

#include "platform/maths/Maths.h"

#include <span>

namespace Platform {

struct WireBox {
    Vec3 center{0.0f};
    Vec3 size{0.0f};
};

// Outlines that components draw for the level designer while the back end
// shows debug shapes. Collected per frame into a fixed store (the surplus of a
// busy frame is dropped), so drawing allocates nothing.
class DebugShapes {
public:
    static constexpr std::size_t Capacity = 256;

    DebugShapes() = delete;

    static bool IsDrawing();
    static void SetDrawing(bool drawing);

    static void DrawWireBox(Vec3 center, Vec3 size);
    // This frame's boxes so far.
    static std::span<const WireBox> WireBoxes();
    // Called by the engine as a frame begins.
    static void Clear();
};

}  // namespace Platform
