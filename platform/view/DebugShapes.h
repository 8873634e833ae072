#pragma once

#include "platform/maths/Maths.h"
#include "platform/render/Material.h"

#include <span>

namespace Platform {

struct WireBox {
    Vec3 center{0.0f};
    Vec3 size{0.0f};
    Color color{1.0f};
};

struct SolidSphere {
    Vec3 center{0.0f};
    float radius = 0.0f;
    Color color{1.0f};
};

// Outlines and markers that components draw for the level designer while the
// back end shows debug shapes (key O in the window, --debug-shapes for a
// screenshot). Collected per frame into a fixed store (the surplus of a busy
// frame is dropped), so drawing allocates nothing. Each shape takes the colour
// set last; every frame starts in white.
class DebugShapes {
public:
    static constexpr std::size_t Capacity = 256;

    DebugShapes() = delete;

    static bool IsDrawing();
    static void SetDrawing(bool drawing);

    static void SetColor(Color color);
    static void DrawWireBox(Vec3 center, Vec3 size);
    static void DrawSphere(Vec3 center, float radius);
    // This frame's shapes so far.
    static std::span<const WireBox> WireBoxes();
    static std::span<const SolidSphere> Spheres();
    // Called by the engine as a frame begins.
    static void Clear();
};

}  // namespace Platform
