#pragma once

#include "platform/maths/Maths.h"

#include <cstdint>
#include <vector>

namespace Platform {

// Triangles of one shape: positions and unit normals per vertex, three indices
// per triangle, wound counter-clockwise seen from outside (the normal side).
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> indices;
};

}  // namespace Platform
