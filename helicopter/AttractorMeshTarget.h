#pragma once

#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace Skyhoist {

// The mesh filter whose mesh an Attractor reads.
class AttractorMeshTarget {
public:
    // Finds the mesh filter on `target`; false, holding none, when it has none.
    bool Initialize(const Platform::SceneObject& target) {
        _meshFilter = target.GetComponent<Platform::MeshFilter>();
        return _meshFilter.IsAlive();
    }
    // Stores the filter's shared mesh into `mesh`; leaves it as it is without a filter.
    void GetMesh(Platform::MeshPtr& mesh) const {
        if (const Platform::MeshFilter* filter = _meshFilter.Get()) {
            mesh = filter->SharedMesh();
        }
    }

private:
    Platform::Ref<Platform::MeshFilter> _meshFilter;
};

}  // namespace Skyhoist
