#pragma once

#include "platform/maths/Maths.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ProceduralMesh.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Platform {

// Which mesh of a MeshLibrary to draw, and the scale that takes it to a
// filter's size.
struct MeshPick {
    int mesh = 0;
    Vec3 scale{1.0f};
};

// Every mesh the window draws, numbered in the order they were first needed, so
// the back end uploads each one once (ids below MeshCount()) and again only when
// its stamp changes.
// - The unit shapes exist from the start; a capsule gets a mesh per
//   height-to-diameter ratio, in steps of RatioStep, made the first frame it is seen.
// - Mesh objects (custom meshes, meshes code moves) are registered the first
//   frame they are drawn; the library does not keep them alive, and the id of
//   one that has gone is given to the next.
class MeshLibrary {
public:
    static constexpr float RatioStep = 0.05f;
    static constexpr float MaxCapsuleRatio = 20.0f;

    MeshLibrary();

    // The mesh and scale that draw `shape` filling `size`.
    MeshPick Pick(MeshShape shape, Vec3 size);
    // The id that draws `mesh` as it stands now.
    int IdFor(const MeshPtr& mesh);
    // Lets go of mesh objects that no one holds any more; their ids draw nothing
    // until they are given out again.
    void ForgetGone();

    std::size_t MeshCount() const { return _meshes.size(); }
    // The triangles under `id`: valid until the mesh behind it next changes.
    const MeshData& Data(int id) const;
    // Changes whenever what `id` draws changes.
    std::uint64_t Stamp(int id) const { return At(id).stamp; }

private:
    struct Entry {
        MeshShape shape = MeshShape::Box;
        float capsuleRatio = 0.0f;  // 0 but for capsules
        MeshData data;              // the library's own shapes
        std::weak_ptr<const Mesh> object;
        const Mesh* objectAddress = nullptr;  // null for the library's own shapes
        std::uint64_t objectVersion = 0;
        std::uint64_t stamp = 0;
        bool forgotten = false;
    };

    static Entry OwnShape(MeshShape shape, float capsuleRatio, MeshData data);
    int CapsuleFor(float ratio);
    int FreeObjectSlot();
    const Entry& At(int id) const { return _meshes[static_cast<std::size_t>(id)]; }

    std::vector<Entry> _meshes;
    std::unordered_map<const Mesh*, int> _objectIds;
    std::uint64_t _nextStamp = 1;
};

}  // namespace Platform
