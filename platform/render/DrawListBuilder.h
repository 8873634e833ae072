#pragma once

#include "platform/maths/Maths.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshLibrary.h"

namespace Platform {

class Camera;
class LineShape;
class MeshRenderer;
class ParticleSystem;
class RingShape;
class Scene;
class SceneObject;

// Walks a scene once a frame and writes what the window draws into a DrawList:
// the main camera (Camera::Main's choice) with an aspect from the screen size,
// every enabled MeshRenderer with a MeshFilter on an active object (one draw
// per material, each on its sub-mesh; materials past the last sub-mesh draw the
// last one again), the meshes drawn for this frame only (FrameDraws), the
// particles of enabled particle systems, line and ring shapes, and the
// designers' debug shapes while they are shown. A steady frame
// allocates nothing: the list's vectors and the mesh library keep what they grew to.
class DrawListBuilder {
public:
    // Shadows fall on a flat ground at this height.
    static constexpr float GroundHeight = 0.0f;

    void Build(const Scene& scene, Vec2 screenSize, DrawList& list);

    const MeshLibrary& Meshes() const { return _meshes; }

private:
    void Visit(const SceneObject& object, DrawList& list);
    void AddMesh(const SceneObject& object, const MeshRenderer& renderer, DrawList& list);
    void AddFrameDraws(const Scene& scene, DrawList& list);
    // Files a draw under opaque or translucent by its material; true if opaque.
    static bool Push(MeshDraw draw, const Material& material, DrawList& list);
    // A disc under the unit cube that `box` takes into the world.
    void AddShadow(const Mat4& box, DrawList& list) const;
    static Color ShapeColor(const SceneObject& object, const MaterialPtr& material);
    static void AddLine(const SceneObject& object, const LineShape& line, DrawList& list);
    static void AddRing(const SceneObject& object, const RingShape& ring, DrawList& list);
    void AddDebugShapes(DrawList& list);
    static void AddParticles(const ParticleSystem& system, DrawList& list);
    static void SetCamera(const Camera& camera, Vec2 screenSize, DrawList& list);
    static void Order(DrawList& list);

    MeshLibrary _meshes;
    const Camera* _camera = nullptr;
};

}  // namespace Platform
