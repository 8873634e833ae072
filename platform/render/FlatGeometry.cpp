/*
 * Turns a DrawList's shadows, lines, rings and particles, and a pair of sky colours, into plain
 * triangle lists without indices. Each function appends to the vector it is given and does not
 * clear it, so emptying it between frames is left to the caller. Lines and Particles read the
 * list's camera, which must be set before they run.
 */
#include "platform/render/FlatGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Platform {
namespace {

constexpr int ShadowSegments = 20;
constexpr float ShadowLift = 0.02f;
constexpr float ShadowDarkness = 0.35f;
constexpr int RingSegments = 32;
// Above ShadowLift, so a level ring lifted upward from a shadow's height ends 0.01 over it.
constexpr float RingLift = 0.03f;

// Points round a unit circle, the first repeated at the end.
template <int Segments>
const std::array<Vec2, Segments + 1>& Circle() {
    // Built on the first call for each Segments value, then shared. The extra point lets callers
    // read step i + 1 without wrapping: of 20 segments, step 5 is (0, 1) and step 20 is (1, 0)
    // again, within rounding.
    static const std::array<Vec2, Segments + 1> points = [] {
        std::array<Vec2, Segments + 1> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            const float angle = 2.0f * Pi * static_cast<float>(i) / Segments;
            made[i] = {std::cos(angle), std::sin(angle)};
        }
        return made;
    }();
    return points;
}

// The corners must run round the outline, as both triangles share the diagonal from a to c.
void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, std::vector<FlatVertex>& out) {
    out.insert(out.end(), {{a, color}, {b, color}, {c, color}, {a, color}, {c, color}, {d, color}});
}

}  // namespace

void FlatGeometry::Shadows(const DrawList& list, std::vector<FlatVertex>& out) {
    const auto& circle = Circle<ShadowSegments>();
    for (const ShadowDraw& shadow : list.shadows) {
        const Vec3 centre = shadow.centre + Vec3{0.0f, ShadowLift, 0.0f};
        const Color dark{0.0f, 0.0f, 0.0f, ShadowDarkness * shadow.strength};
        const auto rim = [&](int step) {
            const Vec2 around = circle[static_cast<std::size_t>(step)];
            return centre + shadow.radius * Vec3{around.x, 0.0f, around.y};
        };
        for (int i = 0; i < ShadowSegments; ++i) {
            out.insert(out.end(), {{centre, dark}, {rim(i + 1), dark}, {rim(i), dark}});
        }
    }
}

void FlatGeometry::Lines(const DrawList& list, std::vector<FlatVertex>& out) {
    for (const LineDraw& line : list.lines) {
        const Vec3 toCamera = list.camera.position - 0.5f * (line.start + line.end);
        // The cross product is square to both the line and the view of its midpoint. Half the
        // thickness goes to either side, so 0.2 spreads 0.1 each way.
        const Vec3 side =
            0.5f * line.thickness * Normalize(glm::cross(line.end - line.start, toCamera));
        if (side == Vec3{0.0f}) {
            continue;  // no length, or seen end on: nothing to see
        }
        Quad(line.start - side, line.start + side, line.end + side, line.end - side, line.color,
             out);
    }
}

void FlatGeometry::Rings(const DrawList& list, std::vector<FlatVertex>& out) {
    const auto& circle = Circle<RingSegments>();
    for (const RingDraw& ring : list.rings) {
        const Vec3 centre = ring.centre + RingLift * Normalize(glm::cross(ring.along, ring.across));
        // A thick band on a small ring closes into a disc: radius 0.1 and thickness 0.4 give inner
        // 0 and outer 0.3, where an unclamped -0.1 would reach past the centre.
        const float inner = std::max(ring.radius - 0.5f * ring.thickness, 0.0f);
        const float outer = ring.radius + 0.5f * ring.thickness;
        const auto at = [&](int step, float radius) {
            const Vec2 around = circle[static_cast<std::size_t>(step)];
            return centre + radius * (around.x * ring.across + around.y * ring.along);
        };
        for (int i = 0; i < RingSegments; ++i) {
            Quad(at(i, inner), at(i, outer), at(i + 1, outer), at(i + 1, inner), ring.color, out);
        }
    }
}

void FlatGeometry::Particles(const DrawList& list, std::vector<FlatVertex>& out) {
    // The camera's right and up in the world: the first two rows of the view.
    const Mat4& view = list.camera.view;
    const Vec3 right{view[0][0], view[1][0], view[2][0]};
    const Vec3 up{view[0][1], view[1][1], view[2][1]};
    for (const ParticleDraw& particle : list.particles) {
        const Vec3 r = 0.5f * particle.size * right;
        const Vec3 u = 0.5f * particle.size * up;
        const Vec3 p = particle.position;
        Quad(p - r - u, p + r - u, p + r + u, p - r + u, particle.color, out);
    }
}

void FlatGeometry::Sky(Color zenith, Color horizon, std::vector<FlatVertex>& out) {
    // Just short of the far limit of 1 in clip depth, so the sky is not clipped yet lies behind
    // nearly everything.
    const float far = 0.9999f;
    out.insert(out.end(), {{{-1, -1, far}, horizon},
                           {{1, -1, far}, horizon},
                           {{1, 1, far}, zenith},
                           {{-1, -1, far}, horizon},
                           {{1, 1, far}, zenith},
                           {{-1, 1, far}, zenith}});
}

}  // namespace Platform
