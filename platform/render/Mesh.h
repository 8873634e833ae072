#pragma once

#include "platform/maths/Maths.h"
#include "platform/render/MeshData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

// A run of a mesh's indices drawn with one material.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Triangles that code may read and move: a mesh filter's shape once someone asked
// for it as a mesh, or one authored as vertex and index lists. Each change bumps
// the version, so the window uploads it again before it next draws it.
class Mesh {
public:
    Mesh() = default;
    // With no sub-meshes given, one covers every index.
    explicit Mesh(MeshData data, std::vector<SubMesh> subMeshes = {});

    const MeshData& Data() const { return _data; }
    std::span<const Vec3> Vertices() const { return _data.positions; }
    // Copies the vertex positions into `out`, reusing its capacity.
    void GetVertices(std::vector<Vec3>& out) const;
    // Moves every vertex and works the normals out again from the triangles. False,
    // changing nothing, for a list of another length.
    bool SetVertices(std::span<const Vec3> positions);

    std::size_t SubMeshCount() const { return _subMeshes.size(); }
    // The sub-mesh at `index`, or none out of range.
    std::optional<SubMesh> GetSubMesh(int index) const;

    std::uint64_t Version() const { return _version; }

private:
    void RecalculateNormals();

    MeshData _data;
    std::vector<SubMesh> _subMeshes;
    std::uint64_t _version = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace Platform
