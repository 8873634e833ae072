/*
 * Keeps a mesh's normals and version in step with its vertices. The constructor fills in what the
 * caller left out; after that SetVertices moves the positions, derives the normals again and
 * raises the version, while the indices and sub-meshes stay as built.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

namespace Platform {

Mesh::Mesh(MeshData data, std::vector<SubMesh> subMeshes)
    : _data(std::move(data)), _subMeshes(std::move(subMeshes)) {
    // A mesh of 36 indices gets the run {0, 36}; one without indices keeps no sub-mesh at all.
    if (_subMeshes.empty() && !_data.indices.empty()) {
        _subMeshes.push_back({0, static_cast<std::uint32_t>(_data.indices.size())});
    }
    if (_data.normals.size() != _data.positions.size()) {
        RecalculateNormals();
    }
}

void Mesh::GetVertices(std::vector<Vec3>& out) const {
    out.assign(_data.positions.begin(), _data.positions.end());
}

bool Mesh::SetVertices(std::span<const Vec3> positions) {
    if (positions.size() != _data.positions.size()) {
        return false;
    }
    std::copy(positions.begin(), positions.end(), _data.positions.begin());
    RecalculateNormals();
    ++_version;
    return true;
}

std::optional<SubMesh> Mesh::GetSubMesh(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _subMeshes.size()) {
        return std::nullopt;
    }
    return _subMeshes[static_cast<std::size_t>(index)];
}

// Each vertex takes the sum of its triangles' normals weighted by their area,
// which the cross product's length already is; a vertex of no triangle, or of
// degenerate ones only, points up rather than nowhere.
void Mesh::RecalculateNormals() {
    auto& normals = _data.normals;
    const auto& positions = _data.positions;
    normals.assign(positions.size(), Vec3{0.0f});
    const auto& indices = _data.indices;
    // Adding 2 to the index, not taking it from the size, avoids unsigned wrap-around on a short
    // list; 7 indices give two triangles and the last is ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (std::max({a, b, c}) >= positions.size()) {
            continue;
        }
        // Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1): counter-clockwise winding faces the
        // viewer.
        const Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vec3& normal : normals) {
        const float length = glm::length(normal);
        normal = length > 1e-12f ? normal / length : Vec3{0.0f, 1.0f, 0.0f};
    }
}

}  // namespace Platform
