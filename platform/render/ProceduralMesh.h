#pragma once

#include "platform/maths/Maths.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshFilter.h"

namespace Platform {

// The procedural shapes at unit size, centred on the origin, the round ones
// standing along y: each fills the box from -0.5 to 0.5 (the plane lies at y = 0
// facing +y), so a filter's size scales it into place. A scaled sphere is an
// ellipsoid, which is what the size asks for.
MeshData BuildUnitMesh(MeshShape shape);

// A capsule of diameter 1 and height `height` (caps included, at least 1):
// round caps do not survive an uneven scale, so each height-to-diameter ratio
// gets its own mesh.
MeshData BuildCapsuleMesh(float height);

}  // namespace Platform
