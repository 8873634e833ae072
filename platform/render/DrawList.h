#pragma once

#include "platform/maths/Maths.h"
#include "platform/render/Material.h"

#include <cstdint>
#include <vector>

namespace Platform {

// One mesh to draw: a MeshLibrary id and the run of its indices (a count of 0
// draws them all), the matrix taking the mesh to the world (a unit shape's
// filter size included), and its material's colour. Instanced draws of the
// same indices may go to the GPU as one batch.
struct MeshDraw {
    int mesh = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    Mat4 model{1.0f};
    Color color{1.0f};
    bool instanced = false;
    float depth = 0.0f;  // distance in front of the camera, along its view
};

// A camera-facing square of side `size`.
struct ParticleDraw {
    Vec3 position{0.0f};
    float size = 0.0f;
    Color color{1.0f};
};

// A straight band between two world points, `thickness` wide.
struct LineDraw {
    Vec3 start{0.0f};
    Vec3 end{0.0f};
    float thickness = 0.0f;
    Color color{1.0f};
};

// A flat band round `centre` in the plane of the unit axes `across` and
// `along`: `radius` to its middle, `thickness` wide.
struct RingDraw {
    Vec3 centre{0.0f};
    Vec3 across{1.0f, 0.0f, 0.0f};
    Vec3 along{0.0f, 0.0f, 1.0f};
    float radius = 0.0f;
    float thickness = 0.0f;
    Color color{1.0f};
};

// A dark disc on the ground under an object; `strength` fades with height.
// The list holds them strongest first.
struct ShadowDraw {
    Vec3 centre{0.0f};
    float radius = 0.0f;
    float strength = 0.0f;
};

// The camera the frame is seen through. View space looks down -z, as GL's does;
// the projection maps depth to -1..1.
struct DrawView {
    bool hasCamera = false;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 position{0.0f};
};

// What one frame draws, in order: opaque meshes, shadows, translucent meshes
// far to near, lines and rings, particles. Filled by DrawListBuilder; the vectors keep
// their capacity from frame to frame.
struct DrawList {
    DrawView camera;
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> translucent;
    std::vector<ShadowDraw> shadows;
    std::vector<LineDraw> lines;
    std::vector<RingDraw> rings;
    std::vector<ParticleDraw> particles;

    void Clear() {
        camera = {};
        opaque.clear();
        translucent.clear();
        shadows.clear();
        lines.clear();
        rings.clear();
        particles.clear();
    }
};

}  // namespace Platform
