#pragma once

#include "platform/maths/Maths.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ProceduralMesh.h"

#include <cstddef>
#include <vector>

namespace Platform {

// Which mesh of a MeshLibrary to draw, and the scale that takes it to a
// filter's size.
struct MeshPick {
    int mesh = 0;
    Vec3 scale{1.0f};
};

// Every mesh the window draws, built once and numbered in the order they were
// first needed, so the back end uploads each one once (ids below MeshCount()).
// The unit shapes exist from the start; a capsule gets a mesh per
// height-to-diameter ratio, in steps of RatioStep, made the first frame it is seen.
class MeshLibrary {
public:
    static constexpr float RatioStep = 0.05f;
    static constexpr float MaxCapsuleRatio = 20.0f;

    MeshLibrary();

    // The mesh and scale that draw `shape` filling `size`.
    MeshPick Pick(MeshShape shape, Vec3 size);

    std::size_t MeshCount() const { return _meshes.size(); }
    const MeshData& Mesh(int id) const { return _meshes[static_cast<std::size_t>(id)].data; }

private:
    struct Entry {
        MeshShape shape;
        float capsuleRatio;  // 0 but for capsules
        MeshData data;
    };

    int CapsuleFor(float ratio);

    std::vector<Entry> _meshes;
};

}  // namespace Platform
