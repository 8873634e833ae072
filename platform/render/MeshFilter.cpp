#include "platform/render/MeshFilter.h"

#include "platform/render/ProceduralMesh.h"

#include <algorithm>

namespace Platform {
namespace {

// Scales a unit mesh to `size`. Normals turn by the cofactors of the scale
// rather than its inverse, which stays finite for a flat size.
void ScaleMesh(MeshData& data, Vec3 size) {
    const Vec3 normalScale{size.y * size.z, size.x * size.z, size.x * size.y};
    for (Vec3& position : data.positions) {
        position *= size;
    }
    for (Vec3& normal : data.normals) {
        normal = Normalize(normal * normalScale);
    }
}

MeshData ShapeAtSize(MeshShape shape, Vec3 size) {
    if (shape != MeshShape::Capsule) {
        MeshData data = BuildUnitMesh(shape);
        ScaleMesh(data, size);
        return data;
    }
    // Round caps need their own height-to-width ratio, as the window's library does.
    const float width = 0.5f * (size.x + size.z);
    const float ratio = width > 0.0f ? std::clamp(size.y / width, 1.0f, 20.0f) : 1.0f;
    MeshData data = BuildCapsuleMesh(ratio);
    ScaleMesh(data, {size.x, size.y / ratio, size.z});
    return data;
}

}  // namespace

SKYHOIST_REGISTER_COMPONENT(MeshFilter, "MeshFilter");

std::optional<MeshShape> MeshShapeNamed(std::string_view name) {
    const auto found = std::find(MeshShapeNames.begin(), MeshShapeNames.end(), name);
    if (found == MeshShapeNames.end()) {
        return std::nullopt;
    }
    return static_cast<MeshShape>(found - MeshShapeNames.begin());
}

void MeshFilter::DeclareFields(FieldDeclarations<MeshFilter>& fields) {
    fields.Add("_shape", &MeshFilter::_shape)
        .OneOf(std::vector<std::string>{MeshShapeNames.begin(), MeshShapeNames.end()});
    fields.Add("_size", &MeshFilter::_size).Range(0.0f, 10000.0f);
    fields.Add("_vertices", &MeshFilter::_vertices);
    fields.Add("_triangles", &MeshFilter::_triangles);
    fields.Add("_subMeshSizes", &MeshFilter::_subMeshSizes);
}

// The data can only name a known shape; the box stands in should code ever not.
MeshShape MeshFilter::Shape() const { return MeshShapeNamed(_shape).value_or(MeshShape::Box); }

const MeshPtr& MeshFilter::SharedMesh() const {
    if (!_mesh) {
        _mesh = BuildMesh();
    }
    return _mesh;
}

void MeshFilter::SetSharedMesh(MeshPtr mesh) {
    _mesh = std::move(mesh);
    _ownsCopy = false;
}

Mesh& MeshFilter::GetMesh() {
    if (!_ownsCopy) {
        _mesh = std::make_shared<Mesh>(*SharedMesh());
        _ownsCopy = true;
    }
    return *_mesh;
}

// The loader has checked the lists (indices in range, whole triangles, sub-mesh
// sizes adding up); anything code set wrongly is dropped rather than drawn.
MeshPtr MeshFilter::BuildMesh() const {
    if (Shape() != MeshShape::Custom) {
        return std::make_shared<Mesh>(ShapeAtSize(Shape(), _size));
    }
    MeshData data;
    data.positions = _vertices;
    const auto count = static_cast<int>(_vertices.size());
    for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        if (std::all_of(_triangles.begin() + static_cast<std::ptrdiff_t>(i),
                        _triangles.begin() + static_cast<std::ptrdiff_t>(i + 3),
                        [count](int index) { return index >= 0 && index < count; })) {
            data.indices.insert(data.indices.end(),
                                _triangles.begin() + static_cast<std::ptrdiff_t>(i),
                                _triangles.begin() + static_cast<std::ptrdiff_t>(i + 3));
        }
    }
    std::vector<SubMesh> subMeshes;
    const auto total = static_cast<std::uint32_t>(data.indices.size());
    std::uint32_t first = 0;
    for (const int size : _subMeshSizes) {
        const auto length = static_cast<std::uint32_t>(std::max(size, 0));
        if (first + length > total) {
            break;
        }
        subMeshes.push_back({first, length});
        first += length;
    }
    return std::make_shared<Mesh>(std::move(data), std::move(subMeshes));
}

}  // namespace Platform
