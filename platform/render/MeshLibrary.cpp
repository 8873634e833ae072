#include "platform/render/MeshLibrary.h"

#include <algorithm>
#include <cmath>

namespace Platform {

MeshLibrary::MeshLibrary() {
    for (std::size_t i = 0; i < MeshShapeNames.size(); ++i) {
        const auto shape = static_cast<MeshShape>(i);
        const float ratio = shape == MeshShape::Capsule ? 2.0f : 0.0f;
        _meshes.push_back({shape, ratio, BuildUnitMesh(shape)});
    }
}

MeshPick MeshLibrary::Pick(MeshShape shape, Vec3 size) {
    if (shape != MeshShape::Capsule) {
        return {static_cast<int>(shape), size};
    }
    // The caps are round on the mean of the two widths; a capsule shorter than
    // it is wide is all caps, a sphere squashed to fit.
    const float width = 0.5f * (size.x + size.z);
    if (width <= 0.0f) {
        return {static_cast<int>(shape), Vec3{0.0f}};
    }
    const float wanted = std::clamp(size.y / width, 1.0f, MaxCapsuleRatio);
    const float ratio = std::round(wanted / RatioStep) * RatioStep;
    return {CapsuleFor(ratio), Vec3{size.x, size.y / ratio, size.z}};
}

int MeshLibrary::CapsuleFor(float ratio) {
    for (std::size_t i = 0; i < _meshes.size(); ++i) {
        const Entry& entry = _meshes[i];
        if (entry.shape == MeshShape::Capsule && std::abs(entry.capsuleRatio - ratio) < 1e-4f) {
            return static_cast<int>(i);
        }
    }
    _meshes.push_back({MeshShape::Capsule, ratio, BuildCapsuleMesh(ratio)});
    return static_cast<int>(_meshes.size() - 1);
}

}  // namespace Platform
