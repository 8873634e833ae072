/*
 * Checks the generated meshes by geometry instead of by vertex lists, then checks how the library
 * picks and scales them. Shapes() pairs each mesh with the half size and volume it should have,
 * and one test runs every pair through the same checks of normals, winding, bounds and enclosed
 * volume. The library tests measure a picked mesh with its scale applied, and compare mesh handles
 * to see when capsules share one.
 */
#include "platform/render/MeshLibrary.h"
#include "platform/render/ProceduralMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Platform::MeshData;
using Platform::MeshShape;
using Platform::Pi;
using Platform::Vec3;

struct Bounds {
    // The box starts inside out, so the first point sets both corners. A mesh with no positions
    // leaves min above max.
    Vec3 min{1e9f};
    Vec3 max{-1e9f};
};

// The scale is applied to each point before it is measured, so the result is the box of the mesh
// as drawn at that scale.
Bounds BoundsOf(const MeshData& mesh, Vec3 scale = Vec3{1.0f}) {
    Bounds bounds;
    for (const Vec3& p : mesh.positions) {
        bounds.min = glm::min(bounds.min, p * scale);
        bounds.max = glm::max(bounds.max, p * scale);
    }
    return bounds;
}

// The volume a closed, outward-wound surface holds (divergence theorem): it is
// wrong if a face is missing or wound the wrong way.
float EnclosedVolume(const MeshData& mesh) {
    // Each triangle forms a tetrahedron with the origin, whose signed volume is a · (b × c) / 6.
    // The corners (1,0,0), (0,1,0), (0,0,1) give 1/6, and swapping two of them gives -1/6, so a
    // face wound the wrong way is subtracted.
    float volume = 0.0f;
    // Testing i + 2 against the size leaves out an incomplete last triangle, and avoids
    // subtracting from an unsigned size that may be 0.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3& a = mesh.positions[mesh.indices[i]];
        const Vec3& b = mesh.positions[mesh.indices[i + 1]];
        const Vec3& c = mesh.positions[mesh.indices[i + 2]];
        volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    return volume;
}

struct ShapeCase {
    std::string name;
    MeshData mesh;
    // Measured from the origin, so a mesh of the right size that is off centre fails as well.
    Vec3 halfSize;
    // It also sets the tolerance of the volume check, 3 percent plus 1e-6: the box may hold 0.97
    // to 1.03, while the plane must come within 1e-6 of nothing.
    float volume;  // 0 for the plane, which holds none
};

std::vector<ShapeCase> Shapes() {
    const float r = 0.5f;
    // The height includes both caps, so the straight part is height - 2r and the caps together
    // make one sphere. For height 2 that is about 0.785 + 0.524 = 1.309; for height 1 the straight
    // part vanishes and only the sphere is left.
    const auto capsuleVolume = [r](float height) {
        return Pi * r * r * (height - 2.0f * r) + 4.0f / 3.0f * Pi * r * r * r;
    };
    return {
        {"box", Platform::BuildUnitMesh(MeshShape::Box), Vec3{0.5f}, 1.0f},
        {"sphere", Platform::BuildUnitMesh(MeshShape::Sphere), Vec3{0.5f},
         4.0f / 3.0f * Pi * r * r * r},
        {"capsule",
         Platform::BuildUnitMesh(MeshShape::Capsule),
         {0.5f, 1.0f, 0.5f},
         capsuleVolume(2.0f)},
        {"tall capsule",
         Platform::BuildCapsuleMesh(3.5f),
         {0.5f, 1.75f, 0.5f},
         capsuleVolume(3.5f)},
        {"round capsule", Platform::BuildCapsuleMesh(1.0f), Vec3{0.5f}, capsuleVolume(1.0f)},
        {"cylinder", Platform::BuildUnitMesh(MeshShape::Cylinder), Vec3{0.5f}, Pi * r * r},
        {"cone", Platform::BuildUnitMesh(MeshShape::Cone), Vec3{0.5f}, Pi * r * r / 3.0f},
        {"plane", Platform::BuildUnitMesh(MeshShape::Plane), {0.5f, 0.0f, 0.5f}, 0.0f},
    };
}

TEST(ProceduralMesh, EveryShapeIsWellFormedWoundOutwardAndFillsItsBox) {
    for (const ShapeCase& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const MeshData& mesh = shape.mesh;
        // These are ASSERTs because the loops below index normals by position and positions by
        // index. A failure ends the whole test, so the shapes after it are not checked.
        ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (const std::uint32_t index : mesh.indices) {
            ASSERT_LT(index, mesh.positions.size());
        }
        // A solid's normal must point away from the centre by a clear margin. The plane passes
        // through the centre, where the dot product is 0, so it is held only to not being
        // negative.
        for (std::size_t i = 0; i < mesh.normals.size(); ++i) {
            EXPECT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-5f) << "vertex " << i;
            // Every shape is convex about its centre, or flat through it.
            EXPECT_GE(glm::dot(mesh.normals[i], mesh.positions[i]), shape.volume > 0 ? 1e-3f : 0.0f)
                << "vertex " << i << " faces inward";
        }
        // Each triangle's winding agrees with its vertices' normals, and none is empty.
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const Vec3& a = mesh.positions[mesh.indices[i]];
            // The cross product of two edges points out of the side the winding faces, and its
            // length is twice the triangle's area. One vector therefore serves both the area check
            // and the winding check.
            const Vec3 face = glm::cross(mesh.positions[mesh.indices[i + 1]] - a,
                                         mesh.positions[mesh.indices[i + 2]] - a);
            ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << i / 3 << " has no area";
            for (int corner = 0; corner < 3; ++corner) {
                EXPECT_GT(glm::dot(face, mesh.normals[mesh.indices[i + corner]]), 0.0f)
                    << "triangle " << i / 3 << " is wound against its normals";
            }
        }
        const Bounds bounds = BoundsOf(mesh);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(bounds.min[axis], -shape.halfSize[axis], 1e-5f) << "axis " << axis;
            EXPECT_NEAR(bounds.max[axis], shape.halfSize[axis], 1e-5f) << "axis " << axis;
        }
        // Tessellated round shapes hold a little less than the true volume.
        EXPECT_NEAR(EnclosedVolume(mesh), shape.volume, 0.03f * shape.volume + 1e-6f);
    }
}

TEST(MeshLibrary, AScaledPickFillsTheFiltersSize) {
    Platform::MeshLibrary library;
    const Vec3 sizes[] = {{2.0f, 1.0f, 0.5f}, {0.3f, 1.8f, 0.3f}, {1.0f, 0.5f, 1.0f}};
    // The same number indexes the name table and the enum, so a shape listed in the table is
    // tested without being added here.
    for (std::size_t s = 0; s < Platform::MeshShapeNames.size(); ++s) {
        if (static_cast<MeshShape>(s) == MeshShape::Custom) {
            continue;  // authored lists, not a library shape
        }
        for (const Vec3& size : sizes) {
            const auto shape = static_cast<MeshShape>(s);
            SCOPED_TRACE(std::string{Platform::MeshShapeNames[s]} + " " + std::to_string(size.y));
            const Platform::MeshPick pick = library.Pick(shape, size);
            const Bounds bounds = BoundsOf(library.Data(pick.mesh), pick.scale);
            // A plane has no thickness, so its height is expected to be 0 whatever y was asked
            // for.
            const Vec3 expected = shape == MeshShape::Plane ? Vec3{size.x, 0.0f, size.z} : size;
            for (int axis = 0; axis < 3; ++axis) {
                // A capsule's height snaps to the library's ratio steps.
                EXPECT_NEAR(bounds.max[axis] - bounds.min[axis], expected[axis],
                            0.03f * size[axis]);
            }
        }
    }
}

TEST(MeshLibrary, CapsulesKeepRoundCapsWithOneMeshPerRatio) {
    Platform::MeshLibrary library;
    // Counting before any capsule is picked keeps the check below independent of how many meshes
    // the library starts with.
    const std::size_t unitShapes = library.MeshCount();
    // Height over width is 4 for the limb (0.8 / 0.2) and 4 again for the next pick (1.6 / 0.4),
    // but 1.2 for the torso. Three picks should therefore add two meshes, with size left to the
    // scale.
    const Platform::MeshPick limb = library.Pick(MeshShape::Capsule, {0.2f, 0.8f, 0.2f});
    const Platform::MeshPick sameRatio = library.Pick(MeshShape::Capsule, {0.4f, 1.6f, 0.4f});
    const Platform::MeshPick torso = library.Pick(MeshShape::Capsule, {0.5f, 0.6f, 0.5f});

    EXPECT_EQ(limb.mesh, sameRatio.mesh);
    EXPECT_NE(limb.mesh, torso.mesh);
    EXPECT_EQ(library.MeshCount(), unitShapes + 2);
    // An even scale keeps the caps round.
    for (const Platform::MeshPick& pick : {limb, sameRatio, torso}) {
        EXPECT_NEAR(pick.scale.y, pick.scale.x, 1e-5f);
        EXPECT_NEAR(pick.scale.z, pick.scale.x, 1e-5f);
    }
    // A capsule with no width draws as nothing rather than dividing by zero.
    const Platform::MeshPick flat = library.Pick(MeshShape::Capsule, {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(flat.scale, Vec3{0.0f});
}

}  // namespace
