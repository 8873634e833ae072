#pragma once

#include "platform/maths/Maths.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/FrameSystem.h"

#include <span>
#include <vector>

namespace Platform {

class Scene;

// A mesh drawn for one frame without a scene object: which sub-mesh, where, and
// with what. It holds the mesh and the material, so both outlive an object
// destroyed at the end of the frame that drew them.
struct FrameMeshDraw {
    MeshPtr mesh;
    Mat4 matrix{1.0f};
    MaterialPtr material;
    int subMesh = 0;
};

// The scene's meshes drawn for the current frame only (`FrameDraws::Of(scene)`),
// such as the copies of a blurred rotor. Emptied as each frame begins; the list
// keeps its capacity, so a steady frame allocates nothing.
class FrameDraws final : public FrameSystem {
public:
    explicit FrameDraws(Scene& scene);
    ~FrameDraws() override;
    FrameDraws(const FrameDraws&) = delete;
    FrameDraws& operator=(const FrameDraws&) = delete;

    static FrameDraws& Of(Scene& scene);

    // A null mesh or material, or a sub-mesh the mesh lacks, draws nothing.
    void DrawMesh(const MeshPtr& mesh, const Mat4& matrix, const MaterialPtr& material,
                  int subMesh = 0);
    // At a position and rotation, at scale 1.
    void DrawMesh(const MeshPtr& mesh, Vec3 position, Quat rotation, const MaterialPtr& material,
                  int subMesh = 0);

    std::span<const FrameMeshDraw> Items() const { return _items; }

    void OnFrameBegin() override { _items.clear(); }

private:
    Scene& _scene;
    std::vector<FrameMeshDraw> _items;
};

}  // namespace Platform
