#include "platform/render/DrawListBuilder.h"

#include "platform/effects/ParticleSystem.h"
#include "platform/render/FrameDraws.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/view/Camera.h"
#include "platform/view/DebugShapes.h"
#include "platform/view/LineShape.h"
#include "platform/view/RingShape.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace Platform {
namespace {

// A line with no renderer of its own or its parent's to take a colour from:
// tracers read as light against sky and ground alike.
constexpr Color PlainLineColor{1.0f, 0.95f, 0.7f, 1.0f};

// Wide enough to see from the game's camera.
constexpr float DebugLineThickness = 0.08f;

// Shadows fade out over this height above the ground.
constexpr float ShadowFadeHeight = 25.0f;

Vec3 Translation(const Mat4& matrix) { return Vec3{matrix[3]}; }

// Scales that multiply past float range down a deep hierarchy leave finite local
// poses but a world matrix that is not finite; the window is never handed one, so
// whatever stands under it is not drawn.
bool IsFinite(const Mat4& m) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            if (!std::isfinite(m[column][row])) {
                return false;
            }
        }
    }
    return true;
}

// Half the width of the world box around a unit cube under `model`, along
// world axis `axis`.
float HalfExtent(const Mat4& model, int axis) {
    return 0.5f * (std::abs(model[0][axis]) + std::abs(model[1][axis]) + std::abs(model[2][axis]));
}

std::optional<Color> FirstColorOf(const MeshRenderer* renderer) {
    if (!renderer || renderer->Materials().empty() || !renderer->Materials().front()) {
        return std::nullopt;
    }
    return renderer->Materials().front()->GetColor();
}

}  // namespace

void DrawListBuilder::Build(const Scene& scene, Vec2 screenSize, DrawList& list) {
    list.Clear();
    _camera = nullptr;
    _meshes.ForgetGone();
    for (const Transform* root : scene.Roots()) {
        Visit(root->GetSceneObject(), list);
    }
    AddFrameDraws(scene, list);
    AddDebugShapes(list);
    if (_camera) {
        SetCamera(*_camera, screenSize, list);
    }
    Order(list);
}

void DrawListBuilder::Visit(const SceneObject& object, DrawList& list) {
    if (!object.IsActiveInHierarchy()) {
        return;
    }
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) {
            continue;
        }
        const Component* c = component.get();
        if (const auto* renderer = dynamic_cast<const MeshRenderer*>(c)) {
            AddMesh(object, *renderer, list);
        } else if (const auto* system = dynamic_cast<const ParticleSystem*>(c)) {
            AddParticles(*system, list);
        } else if (const auto* line = dynamic_cast<const LineShape*>(c)) {
            AddLine(object, *line, list);
        } else if (const auto* ring = dynamic_cast<const RingShape*>(c)) {
            AddRing(object, *ring, list);
        } else if (const auto* camera = dynamic_cast<const Camera*>(c);
                   camera && !_camera && object.CompareTag("MainCamera")) {
            _camera = camera;
        }
    }
    for (const Transform* child : object.GetTransform().Children()) {
        Visit(child->GetSceneObject(), list);
    }
}

void DrawListBuilder::AddMesh(const SceneObject& object, const MeshRenderer& renderer,
                              DrawList& list) {
    const auto* filter = object.GetComponent<MeshFilter>();
    if (!filter) {
        return;
    }
    MeshDraw base;
    const Mesh* mesh = nullptr;
    // The box the shadow is cast from; a custom mesh casts none.
    std::optional<Mat4> shadowBox;
    if (filter->HasMeshObject()) {
        const MeshPtr& shared = filter->SharedMesh();
        mesh = shared.get();
        base.mesh = _meshes.IdFor(shared);
        base.model = object.GetTransform().GetLocalToWorldMatrix();
        if (mesh->SubMeshCount() == 0) {
            return;  // no triangles
        }
        if (filter->Shape() != MeshShape::Custom) {
            shadowBox = glm::scale(base.model, filter->Size());
        }
    } else {
        const MeshPick pick = _meshes.Pick(filter->Shape(), filter->Size());
        base.mesh = pick.mesh;
        base.model = glm::scale(object.GetTransform().GetLocalToWorldMatrix(), pick.scale);
        shadowBox = base.model;
    }
    if (!IsFinite(base.model)) {
        return;
    }
    // An empty slot draws nothing; the shadow is cast once, by the first opaque draw.
    bool shadowed = !shadowBox || filter->Shape() == MeshShape::Plane;
    const auto& materials = renderer.Materials();
    for (std::size_t i = 0; i < materials.size(); ++i) {
        if (!materials[i]) {
            continue;
        }
        MeshDraw draw = base;
        if (mesh) {
            const int last = static_cast<int>(mesh->SubMeshCount()) - 1;
            const SubMesh sub = *mesh->GetSubMesh(std::min(static_cast<int>(i), last));
            draw.firstIndex = sub.firstIndex;
            draw.indexCount = sub.indexCount;
        }
        if (Push(draw, *materials[i], list) && !shadowed) {
            AddShadow(*shadowBox, list);
            shadowed = true;
        }
    }
}

void DrawListBuilder::AddFrameDraws(const Scene& scene, DrawList& list) {
    const auto* draws = scene.FindService<FrameDraws>();
    if (!draws) {
        return;
    }
    for (const FrameMeshDraw& item : draws->Items()) {
        const auto sub = item.mesh->GetSubMesh(item.subMesh);
        if (!sub || !IsFinite(item.matrix)) {
            continue;  // the mesh has changed since it was asked for, or its place is lost
        }
        MeshDraw draw;
        draw.mesh = _meshes.IdFor(item.mesh);
        draw.firstIndex = sub->firstIndex;
        draw.indexCount = sub->indexCount;
        draw.model = item.matrix;
        Push(draw, *item.material, list);
    }
}

bool DrawListBuilder::Push(MeshDraw draw, const Material& material, DrawList& list) {
    draw.color = material.GetColor();
    draw.instanced = material.IsInstancingEnabled();
    const bool opaque = draw.color.a >= 1.0f;
    (opaque ? list.opaque : list.translucent).push_back(draw);
    return opaque;
}

// Objects standing on or above the ground get a disc as wide as their box;
// anything reaching below it (the ground itself, a buried prop) gets none.
void DrawListBuilder::AddShadow(const Mat4& box, DrawList& list) const {
    if (!IsFinite(box)) {
        return;  // a finite mesh whose size takes it past float range
    }
    const Vec3 centre = Translation(box);
    const float bottom = centre.y - HalfExtent(box, 1);
    const float radius = std::max(HalfExtent(box, 0), HalfExtent(box, 2));
    if (bottom < GroundHeight - 0.01f || radius <= 0.0f) {
        return;
    }
    const float strength = Clamp01(1.0f - (bottom - GroundHeight) / ShadowFadeHeight);
    if (strength > 0.0f) {
        list.shadows.push_back({{centre.x, GroundHeight, centre.z}, radius, strength});
    }
}

// A shape without a material of its own takes the colour of the mesh it
// belongs to: its own object's or its parent's.
Color DrawListBuilder::ShapeColor(const SceneObject& object, const MaterialPtr& material) {
    if (material) {
        return material->GetColor();
    }
    std::optional<Color> color = FirstColorOf(object.GetComponent<MeshRenderer>());
    const Transform* parent = object.GetTransform().GetParent();
    if (!color && parent) {
        color = FirstColorOf(parent->GetSceneObject().GetComponent<MeshRenderer>());
    }
    return color.value_or(PlainLineColor);
}

void DrawListBuilder::AddLine(const SceneObject& object, const LineShape& line, DrawList& list) {
    const Transform& transform = object.GetTransform();
    const Vec3 start = transform.TransformPoint(line.Start());
    const Vec3 end = transform.TransformPoint(line.End());
    if (IsFinite(start) && IsFinite(end)) {
        list.lines.push_back(
            {start, end, line.Thickness(), ShapeColor(object, line.GetMaterial())});
    }
}

void DrawListBuilder::AddRing(const SceneObject& object, const RingShape& ring, DrawList& list) {
    const Transform& transform = object.GetTransform();
    const Vec3 centre = transform.GetPosition();
    const Vec3 across = transform.TransformDirection({1.0f, 0.0f, 0.0f});
    const Vec3 along = transform.TransformDirection({0.0f, 0.0f, 1.0f});
    if (IsFinite(centre) && IsFinite(across) && IsFinite(along)) {
        list.rings.push_back({centre, across, along, ring.Radius(), ring.Thickness(),
                              ShapeColor(object, ring.GetMaterial())});
    }
}

// The designers' shapes: a box's twelve edges as lines, a sphere as the unit
// sphere drawn solid (casting no shadow, as it is no part of the scene).
void DrawListBuilder::AddDebugShapes(DrawList& list) {
    if (!DebugShapes::IsDrawing()) {
        return;
    }
    for (const WireBox& box : DebugShapes::WireBoxes()) {
        const Vec3 half = 0.5f * box.size;
        const auto corner = [&](int i) {
            return box.center +
                   half * Vec3{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f};
        };
        for (int i = 0; i < 8; ++i) {
            for (const int axis : {1, 2, 4}) {
                if (!(i & axis)) {
                    list.lines.push_back(
                        {corner(i), corner(i | axis), DebugLineThickness, box.color});
                }
            }
        }
    }
    const MeshPick sphere = _meshes.Pick(MeshShape::Sphere, Vec3{1.0f});
    for (const SolidSphere& shape : DebugShapes::Spheres()) {
        MeshDraw draw;
        draw.mesh = sphere.mesh;
        draw.model = TRS(shape.center, Quat{1.0f, 0.0f, 0.0f, 0.0f}, Vec3{2.0f * shape.radius});
        draw.color = Color{Vec3{shape.color}, 1.0f};
        list.opaque.push_back(draw);
    }
}

void DrawListBuilder::AddParticles(const ParticleSystem& system, DrawList& list) {
    for (const Particle& particle : system.Particles()) {
        if (!IsFinite(particle.position) || !std::isfinite(particle.size)) {
            continue;  // flown from an emitter whose place is lost
        }
        const ParticleColor& c = particle.color;
        list.particles.push_back({particle.position, particle.size, Color{c.r, c.g, c.b, c.a}});
    }
}

void DrawListBuilder::SetCamera(const Camera& camera, Vec2 screenSize, DrawList& list) {
    const Transform& transform = camera.GetTransform();
    const Vec3 position = transform.GetPosition() + camera.ShakeOffset();
    if (!IsFinite(position) || !IsFinite(transform.GetRotation())) {
        return;  // a camera whose place is lost sees nothing
    }
    // The camera looks down its +z; GL's view space looks down -z.
    const Mat4 flip = glm::scale(Mat4{1.0f}, Vec3{1.0f, 1.0f, -1.0f});
    const Mat4 turn = glm::mat4_cast(glm::conjugate(transform.GetRotation()));
    const float aspect = std::max(screenSize.x, 1.0f) / std::max(screenSize.y, 1.0f);
    const float nearPlane = camera.NearClipPlane();
    const float farPlane = std::max(camera.FarClipPlane(), nearPlane * 1.001f);
    list.camera.hasCamera = true;
    list.camera.position = position;
    list.camera.view = flip * turn * glm::translate(Mat4{1.0f}, -position);
    list.camera.projection =
        glm::perspective(camera.FieldOfView() * Deg2Rad, aspect, nearPlane, farPlane);
}

// Translucent meshes go far to near so each blends over what lies behind it.
// An insertion sort: stable, allocates nothing, and nearly free on last
// frame's order, which a frame rarely changes.
void DrawListBuilder::Order(DrawList& list) {
    const Mat4& view = list.camera.view;
    for (auto* draws : {&list.opaque, &list.translucent}) {
        for (MeshDraw& draw : *draws) {
            draw.depth = -(view * glm::vec4{Translation(draw.model), 1.0f}).z;
        }
    }
    // Where discs overlap the first drawn wins, so the darkest go first; the
    // ties break on place, so the picture never depends on the scene's order.
    std::sort(list.shadows.begin(), list.shadows.end(),
              [](const ShadowDraw& a, const ShadowDraw& b) {
                  return std::tie(b.strength, a.centre.x, a.centre.z, a.radius) <
                         std::tie(a.strength, b.centre.x, b.centre.z, b.radius);
              });
    auto& translucent = list.translucent;
    for (std::size_t i = 1; i < translucent.size(); ++i) {
        const MeshDraw moving = translucent[i];
        std::size_t j = i;
        for (; j > 0 && translucent[j - 1].depth < moving.depth; --j) {
            translucent[j] = translucent[j - 1];
        }
        translucent[j] = moving;
    }
}

}  // namespace Platform
