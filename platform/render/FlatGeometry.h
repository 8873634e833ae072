#pragma once

#include "platform/maths/Maths.h"
#include "platform/render/DrawList.h"

#include <vector>

namespace Platform {

// A vertex of unlit, vertex-coloured triangles.
struct FlatVertex {
    Vec3 position{0.0f};
    Color color{1.0f};
};

// Unlit triangles for the parts of a frame that are not meshes, written into
// caller-owned vectors that keep their capacity, so a frame allocates nothing
// once they have grown.
class FlatGeometry {
public:
    // Even discs a hair above the ground, so they do not fight it for depth,
    // in the list's order (darkest first). The back end darkens each pixel
    // once, so a body of many parts casts one shadow, not a stack of them.
    static void Shadows(const DrawList& list, std::vector<FlatVertex>& out);
    // Bands between each line's ends, turned to face the camera.
    static void Lines(const DrawList& list, std::vector<FlatVertex>& out);
    // Flat bands, lifted a hair off their plane toward its normal's side.
    static void Rings(const DrawList& list, std::vector<FlatVertex>& out);
    // Squares facing the camera.
    static void Particles(const DrawList& list, std::vector<FlatVertex>& out);
    // The sky, in clip space: `zenith` at the top of the screen, `horizon` at the bottom.
    static void Sky(Color zenith, Color horizon, std::vector<FlatVertex>& out);
};

}  // namespace Platform
