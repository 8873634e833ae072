/*
 * Collects the meshes to draw for one frame. The collector joins its scene's systems when made and
 * leaves them when destroyed, so the scene must still exist then.
 */
#include "platform/render/FrameDraws.h"

#include "platform/scene/Scene.h"

namespace Platform {

FrameDraws::FrameDraws(Scene& scene) : _scene(scene) { _scene.AddSystem(*this); }

FrameDraws::~FrameDraws() { _scene.RemoveSystem(*this); }

FrameDraws& FrameDraws::Of(Scene& scene) { return scene.GetService<FrameDraws>(); }

void FrameDraws::DrawMesh(const MeshPtr& mesh, const Mat4& matrix, const MaterialPtr& material,
                          int subMesh) {
    // Checked on entry, so readers of Items need no null test for a mesh or material.
    if (!mesh || !material || !mesh->GetSubMesh(subMesh)) {
        return;
    }
    _items.push_back({mesh, matrix, material, subMesh});
}

void FrameDraws::DrawMesh(const MeshPtr& mesh, Vec3 position, Quat rotation,
                          const MaterialPtr& material, int subMesh) {
    DrawMesh(mesh, TRS(position, rotation, Vec3{1.0f}), material, subMesh);
}

}  // namespace Platform
