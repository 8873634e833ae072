#include "platform/render/MeshLibrary.h"

#include <algorithm>
#include <cmath>

namespace Platform {

MeshLibrary::Entry MeshLibrary::OwnShape(MeshShape shape, float capsuleRatio, MeshData data) {
    Entry entry;
    entry.shape = shape;
    entry.capsuleRatio = capsuleRatio;
    entry.data = std::move(data);
    return entry;
}

MeshLibrary::MeshLibrary() {
    for (std::size_t i = 0; i < MeshShapeNames.size(); ++i) {
        const auto shape = static_cast<MeshShape>(i);
        const float ratio = shape == MeshShape::Capsule ? 2.0f : 0.0f;
        _meshes.push_back(OwnShape(shape, ratio, BuildUnitMesh(shape)));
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
        if (!entry.objectAddress && entry.shape == MeshShape::Capsule &&
            std::abs(entry.capsuleRatio - ratio) < 1e-4f) {
            return static_cast<int>(i);
        }
    }
    _meshes.push_back(OwnShape(MeshShape::Capsule, ratio, BuildCapsuleMesh(ratio)));
    return static_cast<int>(_meshes.size() - 1);
}

// An address alone could be a new mesh made where a gone one was, so the entry's
// own pointer must still lead to it.
int MeshLibrary::IdFor(const MeshPtr& mesh) {
    const auto known = _objectIds.find(mesh.get());
    if (known != _objectIds.end()) {
        Entry& entry = _meshes[static_cast<std::size_t>(known->second)];
        if (entry.object.lock() == mesh) {
            if (entry.objectVersion != mesh->Version()) {
                entry.objectVersion = mesh->Version();
                entry.stamp = _nextStamp++;
            }
            return known->second;
        }
    }
    const int id = FreeObjectSlot();
    Entry& entry = _meshes[static_cast<std::size_t>(id)];
    entry.object = mesh;
    entry.objectAddress = mesh.get();
    entry.objectVersion = mesh->Version();
    entry.stamp = _nextStamp++;
    entry.forgotten = false;
    _objectIds[mesh.get()] = id;
    return id;
}

int MeshLibrary::FreeObjectSlot() {
    for (std::size_t i = 0; i < _meshes.size(); ++i) {
        const Entry& entry = _meshes[i];
        if (entry.objectAddress && entry.object.expired()) {
            const auto mapped = _objectIds.find(entry.objectAddress);
            if (mapped != _objectIds.end() && mapped->second == static_cast<int>(i)) {
                _objectIds.erase(mapped);
            }
            return static_cast<int>(i);
        }
    }
    _meshes.push_back(OwnShape(MeshShape::Custom, 0.0f, {}));
    return static_cast<int>(_meshes.size() - 1);
}

void MeshLibrary::ForgetGone() {
    for (Entry& entry : _meshes) {
        if (entry.objectAddress && !entry.forgotten && entry.object.expired()) {
            // Drawn as nothing from now on, so the back end lets go of its copy too.
            entry.forgotten = true;
            entry.stamp = _nextStamp++;
        }
    }
}

const MeshData& MeshLibrary::Data(int id) const {
    static const MeshData Nothing;
    const Entry& entry = At(id);
    if (!entry.objectAddress) {
        return entry.data;
    }
    const auto mesh = entry.object.lock();
    return mesh ? mesh->Data() : Nothing;
}

}  // namespace Platform
