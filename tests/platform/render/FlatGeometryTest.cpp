/*
 * Measures the triangles that FlatGeometry builds from the lines, rings, particles and shadows of
 * a DrawList. A test fills a list from SeenFrom, hands it to one builder together with an empty
 * vertex vector, and compares the positions and colours that come back with values worked out from
 * the input. Some checks lean on the order of the output: the first two vertices of a band span
 * its width, a square is two triangles of three vertices, and shadows come out in list order.
 */
#include "platform/render/FlatGeometry.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <vector>

namespace {

using Platform::DrawList;
using Platform::FlatGeometry;
using Platform::FlatVertex;
using Platform::Vec3;

// A camera at `eye` looking at the origin, as the builder would leave it.
DrawList SeenFrom(Vec3 eye) {
    DrawList list;
    list.camera.hasCamera = true;
    list.camera.position = eye;
    list.camera.view = glm::lookAt(eye, Vec3{0.0f}, Vec3{0.0f, 1.0f, 0.0f});
    return list;
}

// The cross product of two edges of the triangle starting at index first, so first + 2 must be
// inside the vector. The sign follows the winding, which is why callers compare its absolute
// value.
Vec3 FaceNormal(const std::vector<FlatVertex>& v, std::size_t first) {
    return Platform::Normalize(glm::cross(v[first + 1].position - v[first].position,
                                          v[first + 2].position - v[first].position));
}

TEST(FlatGeometry, LinesAreBandsOfTheirThicknessTurnedToTheCamera) {
    // One eye looks at the line head on, the other from an oblique angle, so a band with a fixed
    // orientation cannot pass both rounds.
    for (const Vec3& eye : {Vec3{0, 0, -10}, Vec3{7, 5, 3}}) {
        DrawList list = SeenFrom(eye);
        list.lines.push_back({{0, -1, 0}, {0, 1, 0}, 0.2f, {1, 0, 0, 1}});
        list.lines.push_back({{2, 2, 2}, {2, 2, 2}, 0.2f, {1, 0, 0, 1}});  // no length
        std::vector<FlatVertex> out;
        FlatGeometry::Lines(list, out);

        ASSERT_EQ(out.size(), 6u) << "one band, nothing for the empty line";
        // The line's midpoint is the origin, so the direction from it to the camera is simply the
        // normalized eye position.
        const Vec3 toCamera = Platform::Normalize(eye);
        // The band lies across the line, facing the camera as squarely as it can.
        const Vec3 across = out[1].position - out[0].position;
        EXPECT_NEAR(glm::length(across), 0.2f, 1e-5f);
        EXPECT_NEAR(glm::dot(across, Vec3{0, 1, 0}), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(across, toCamera), 0.0f, 1e-5f);
        for (const FlatVertex& vertex : out) {
            EXPECT_EQ(vertex.color, (Platform::Color{1, 0, 0, 1}));
        }
    }
}

TEST(FlatGeometry, RingsAreFlatBandsInTheirPlaneBetweenTheirInnerAndOuterRadius) {
    DrawList list = SeenFrom({0, 10, -10});
    // Upright, in the x-y plane, facing -z: across x, along y.
    list.rings.push_back({{1, 2, 3}, {1, 0, 0}, {0, 1, 0}, 2.0f, 0.5f, {0, 1, 0, 1}});
    std::vector<FlatVertex> out;
    FlatGeometry::Rings(list, out);
    ASSERT_FALSE(out.empty());
    ASSERT_EQ(out.size() % 6, 0u);
    // Both start beyond any real radius, so the first vertex replaces them.
    float nearest = 1e9f, farthest = 0.0f;
    for (const FlatVertex& v : out) {
        const Vec3 offset = v.position - Vec3{1, 2, 3};
        EXPECT_NEAR(offset.z, -0.03f, 1e-5f) << "a hair off its plane, toward its front";
        const float radius = glm::length(Platform::Vec2{offset});
        nearest = std::min(nearest, radius);
        farthest = std::max(farthest, radius);
        EXPECT_EQ(v.color, (Platform::Color{0, 1, 0, 1}));
    }
    // The width is split evenly around the radius: 2.0 - 0.25 inside and 2.0 + 0.25 outside.
    EXPECT_NEAR(nearest, 1.75f, 1e-4f);
    EXPECT_NEAR(farthest, 2.25f, 1e-4f);
}

TEST(FlatGeometry, ParticlesAreSquaresFacingTheCamera) {
    const Vec3 eye{4, 6, -8};
    DrawList list = SeenFrom(eye);
    list.particles.push_back({{0, 0, 0}, 0.5f, {1, 1, 1, 0.5f}});
    std::vector<FlatVertex> out;
    FlatGeometry::Particles(list, out);

    ASSERT_EQ(out.size(), 6u);
    const Vec3 toCamera = Platform::Normalize(eye);
    EXPECT_NEAR(std::abs(glm::dot(FaceNormal(out, 0), toCamera)), 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(FaceNormal(out, 3), toCamera)), 1.0f, 1e-5f);
    for (const FlatVertex& corner : out) {
        // A size of 0.5 is the side length, so a corner is 0.25 away along both axes, about 0.354
        // from the centre.
        EXPECT_NEAR(glm::length(corner.position), 0.25f * std::sqrt(2.0f), 1e-5f);
    }
}

TEST(FlatGeometry, ShadowsLieFlatJustAboveTheGroundWithinTheirRadius) {
    DrawList list = SeenFrom({0, 10, -10});
    list.shadows.push_back({{3, 0, 4}, 1.5f, 1.0f});
    list.shadows.push_back({{0, 0, 0}, 0.5f, 0.25f});
    std::vector<FlatVertex> out;
    FlatGeometry::Shadows(list, out);

    ASSERT_FALSE(out.empty());
    // Both shadows must yield the same number of vertices, because i / perShadow then maps the
    // first half of the output to shadow 0 and the second half to shadow 1.
    const std::size_t perShadow = out.size() / 2;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Platform::ShadowDraw& shadow = list.shadows[i / perShadow];
        const Vec3 p = out[i].position;
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, 0.05f);
        EXPECT_LE(glm::distance(Platform::Vec2{p.x, p.z},
                                Platform::Vec2{shadow.centre.x, shadow.centre.z}),
                  shadow.radius + 1e-5f);
    }
    // The weaker shadow is the lighter one.
    EXPECT_GT(out.front().color.a, out.back().color.a);
    // Even at a strength of 0.25 the shadow has to stay visible.
    EXPECT_GT(out.back().color.a, 0.0f);
}

}  // namespace
