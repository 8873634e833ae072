#include "platform/render/ProceduralMesh.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace Platform {
namespace {

constexpr float TwoPi = 2.0f * Pi;
constexpr float HalfPi = 0.5f * Pi;
constexpr int Segments = 24;  // around y
constexpr int Rings = 12;     // pole to pole on a sphere; half of them per capsule cap

// One point of a profile turned about y: its distance from the axis, its
// height, and the normal's outward and upward parts. A point that does not
// join the one before starts a new band, which leaves a hard edge.
struct ProfilePoint {
    float radius;
    float y;
    float normalOut;
    float normalUp;
    bool joinsPrevious = true;
};

std::uint32_t Index(const MeshData& mesh) {
    return static_cast<std::uint32_t>(mesh.positions.size());
}

// Turns the profile (bottom to top) about y into rings of Segments + 1 vertices
// and stitches each joined pair of rings. Triangles at a ring of radius 0 would
// have no area, so they are left out.
void Lathe(std::span<const ProfilePoint> profile, MeshData& mesh) {
    const std::uint32_t first = Index(mesh);
    constexpr std::uint32_t ring = Segments + 1;
    for (const ProfilePoint& point : profile) {
        for (int s = 0; s <= Segments; ++s) {
            const float angle = TwoPi * static_cast<float>(s) / Segments;
            const float c = std::cos(angle);
            const float sn = std::sin(angle);
            mesh.positions.push_back({point.radius * c, point.y, point.radius * sn});
            mesh.normals.push_back(
                Normalize(Vec3{point.normalOut * c, point.normalUp, point.normalOut * sn}));
        }
    }
    for (std::size_t p = 1; p < profile.size(); ++p) {
        if (!profile[p].joinsPrevious) {
            continue;
        }
        const std::uint32_t lower = first + static_cast<std::uint32_t>(p - 1) * ring;
        const std::uint32_t upper = lower + ring;
        for (std::uint32_t s = 0; s < Segments; ++s) {
            if (profile[p - 1].radius > 0.0f) {
                mesh.indices.insert(mesh.indices.end(), {lower + s, upper + s, lower + s + 1});
            }
            if (profile[p].radius > 0.0f) {
                mesh.indices.insert(mesh.indices.end(), {lower + s + 1, upper + s, upper + s + 1});
            }
        }
    }
}

// A square of side 1 centred `normal / 2` from the origin; u x v = normal.
void AddSquare(Vec3 centre, Vec3 normal, Vec3 u, Vec3 v, MeshData& mesh) {
    const std::uint32_t first = Index(mesh);
    for (const Vec2& corner : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
        mesh.positions.push_back(centre + 0.5f * (corner.x * u + corner.y * v));
        mesh.normals.push_back(normal);
    }
    mesh.indices.insert(mesh.indices.end(),
                        {first, first + 1, first + 2, first, first + 2, first + 3});
}

MeshData Box() {
    const Vec3 x{1, 0, 0};
    const Vec3 y{0, 1, 0};
    const Vec3 z{0, 0, 1};
    MeshData mesh;
    for (const auto& [normal, u, v] :
         {std::array{x, y, z}, std::array{-x, z, y}, std::array{y, z, x}, std::array{-y, x, z},
          std::array{z, x, y}, std::array{-z, y, x}}) {
        AddSquare(0.5f * normal, normal, u, v, mesh);
    }
    return mesh;
}

MeshData Plane() {
    MeshData mesh;
    AddSquare(Vec3{0.0f}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, mesh);
    return mesh;
}

// A disc cap at `y`: centre to rim for the bottom, rim to centre for the top.
void AddCaps(float bottom, float top, std::vector<ProfilePoint>& profile) {
    profile.insert(profile.begin(), {{0.0f, bottom, 0, -1, false}, {0.5f, bottom, 0, -1}});
    profile.push_back({0.5f, top, 0, 1, false});
    profile.push_back({0.0f, top, 0, 1});
}

MeshData Cylinder() {
    std::vector<ProfilePoint> profile{{0.5f, -0.5f, 1, 0, false}, {0.5f, 0.5f, 1, 0}};
    AddCaps(-0.5f, 0.5f, profile);
    MeshData mesh;
    Lathe(profile, mesh);
    return mesh;
}

MeshData Cone() {
    // The side rises 1 over a run of 0.5, so its normal leans out by 2 : 1.
    std::vector<ProfilePoint> profile{{0.0f, -0.5f, 0, -1, false},
                                      {0.5f, -0.5f, 0, -1},
                                      {0.5f, -0.5f, 1, 0.5f, false},
                                      {0.0f, 0.5f, 1, 0.5f}};
    MeshData mesh;
    Lathe(profile, mesh);
    return mesh;
}

// Rings of a sphere of radius 0.5 centred `centreY` up the axis, from latitude
// `from` to `to` (radians, -HalfPi being the south pole).
void AddSphereBand(float centreY, float from, float to, int steps,
                   std::vector<ProfilePoint>& profile) {
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float latitude = from + (to - from) * t;
        const bool pole = std::abs(std::abs(latitude) - HalfPi) < 1e-6f;
        const float out = pole ? 0.0f : std::cos(latitude);
        const float up = std::sin(latitude);
        profile.push_back({0.5f * out, centreY + 0.5f * up, out, up});
    }
}

MeshData Sphere() {
    std::vector<ProfilePoint> profile;
    AddSphereBand(0.0f, -HalfPi, HalfPi, Rings, profile);
    MeshData mesh;
    Lathe(profile, mesh);
    return mesh;
}

}  // namespace

MeshData BuildCapsuleMesh(float height) {
    const float centre = std::max(height, 1.0f) * 0.5f - 0.5f;
    std::vector<ProfilePoint> profile;
    AddSphereBand(-centre, -HalfPi, 0.0f, Rings / 2, profile);
    AddSphereBand(centre, 0.0f, HalfPi, Rings / 2, profile);
    if (centre <= 0.0f) {
        // No straight part: the caps share the equator.
        profile.erase(profile.begin() + Rings / 2 + 1);
    }
    MeshData mesh;
    Lathe(profile, mesh);
    return mesh;
}

MeshData BuildUnitMesh(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box:
            return Box();
        case MeshShape::Sphere:
            return Sphere();
        case MeshShape::Capsule:
            return BuildCapsuleMesh(2.0f);
        case MeshShape::Cylinder:
            return Cylinder();
        case MeshShape::Cone:
            return Cone();
        case MeshShape::Plane:
            return Plane();
        case MeshShape::Custom:
            return {};  // authored lists, which the filter holds
    }
    return Box();
}

}  // namespace Platform
