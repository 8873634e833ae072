/*
 * Checks meshes from the template text down to the ids they are drawn by. The first tests write a
 * template to temporary assets, load it and inspect the filter's mesh: its sub-meshes, its
 * normals, and the split between the shared mesh and the filter's own copy. A table of faulty
 * templates then checks the wording of load errors. The last tests use a mesh library directly and
 * follow a mesh's id and stamp while the mesh changes or goes away.
 */
#include "platform/data/TemplateLibrary.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using Platform::DataError;
using Platform::Mesh;
using Platform::MeshData;
using Platform::MeshFilter;
using Platform::MeshLibrary;
using Platform::MeshPtr;
using Platform::TemplateLibrary;
using Platform::Vec3;
using ::testing::HasSubstr;
using ::testing::Not;

// A square of two triangles in the x-y plane, facing -z (toward a camera at
// negative z), in two sub-meshes when `subMeshSizes` says so.
std::string Flag(const std::string& lists = R"("_triangles": [0, 2, 1, 0, 3, 2])",
                 const std::string& shape = "custom") {
    // `lists` is spliced in after the vertices' trailing comma, so it has to be one or more
    // complete fields with no comma at either end.
    return R"({"name": "Flag", "components": [{"type": "MeshFilter", "_shape": ")" + shape +
           R"(", "_vertices": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]], )" + lists + "}]}";
}

class CustomMeshTest : public Testing::SceneTest {
protected:
    // Each call overwrites the same file and builds a new library, so a second call in one test
    // reads the new text. The template's root object must carry a MeshFilter, since the result is
    // dereferenced.
    MeshFilter& Load(const std::string& text) {
        assets.Write("Flag.json", text);
        library.emplace(assets.Root());
        return *scene.Instantiate(*library->Load("Flag.json")).GetComponent<MeshFilter>();
    }

    Testing::TempAssets assets;
    std::optional<TemplateLibrary> library;
};

TEST_F(CustomMeshTest, AnAuthoredMeshHasItsTrianglesSubMeshesAndNormalsFromTheWinding) {
    MeshFilter& filter = Load(Flag(R"("_triangles": [0, 2, 1, 0, 3, 2], "_subMeshSizes": [3, 3])"));
    ASSERT_TRUE(filter.HasMeshObject());
    const Mesh& mesh = *filter.SharedMesh();
    EXPECT_EQ(mesh.Vertices().size(), 4u);
    EXPECT_EQ(mesh.Data().indices, (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}));
    ASSERT_EQ(mesh.SubMeshCount(), 2u);
    EXPECT_EQ(mesh.GetSubMesh(1)->firstIndex, 3u);
    EXPECT_EQ(mesh.GetSubMesh(1)->indexCount, 3u);
    // Sub-mesh numbers run from 0 to 1 here; one past the end or below zero gives an empty result.
    EXPECT_FALSE(mesh.GetSubMesh(2));
    EXPECT_FALSE(mesh.GetSubMesh(-1));
    for (const Vec3& normal : mesh.Data().normals) {
        // For the triangle 0, 2, 1 the edges from vertex 0 are (1, 1, 0) and (1, 0, 0), and their
        // cross product is (0, 0, -1).
        EXPECT_NEAR(glm::distance(normal, Vec3{0.0f, 0.0f, -1.0f}), 0.0f, 1e-6f);
    }
    // With no sizes given, one sub-mesh covers every index.
    EXPECT_EQ(Load(Flag()).SharedMesh()->SubMeshCount(), 1u);
}

TEST_F(CustomMeshTest, MovedVerticesTurnTheNormalsAndBumpTheVersionButOnlyInTheFiltersOwnCopy) {
    MeshFilter& filter = Load(Flag());
    // Taken before GetMesh, because after that call SharedMesh returns the filter's own copy and
    // the original could no longer be compared.
    const MeshPtr shared = filter.SharedMesh();
    Mesh& own = filter.GetMesh();
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(filter.SharedMesh().get(), &own) << "the copy is what the filter draws from now on";
    EXPECT_EQ(&filter.GetMesh(), &own) << "and later calls give the same copy";

    // Fold the top edge back so the square leans away: its normals tilt up.
    std::vector<Vec3> vertices;
    own.GetVertices(vertices);
    // Vertices 2 and 3 are the top edge. The first triangle's edges become (1, 1, 1) and (1, 0,
    // 0), whose cross product (0, 1, -1) is the leaning normal expected below.
    vertices[2].z = vertices[3].z = 1.0f;
    const auto version = own.Version();
    ASSERT_TRUE(own.SetVertices(vertices));
    EXPECT_GT(own.Version(), version);
    const Vec3 leaning = Platform::Normalize(Vec3{0.0f, 1.0f, -1.0f});
    EXPECT_NEAR(glm::distance(own.Data().normals[0], leaning), 0.0f, 1e-5f);
    EXPECT_EQ(shared->Vertices()[2], (Vec3{1.0f, 1.0f, 0.0f})) << "the shared mesh is untouched";

    // Three vertices would leave index 3 pointing past the end, so the mesh has to refuse them and
    // keep its four.
    vertices.pop_back();
    EXPECT_FALSE(own.SetVertices(vertices)) << "another number of vertices is refused";
    EXPECT_EQ(own.Vertices().size(), 4u);
}

TEST_F(CustomMeshTest, AProceduralShapeAskedForAsAMeshIsBuiltAtTheFiltersSize) {
    MeshFilter& filter = Load(R"({"name": "Crate", "components": [
        {"type": "MeshFilter", "_shape": "box", "_size": [2, 1, 0.5]}]})");
    // This check has to come before SharedMesh, which is the call that builds the mesh object.
    EXPECT_FALSE(filter.HasMeshObject()) << "drawn from the window's shared unit box until asked";
    const Mesh& mesh = *filter.SharedMesh();
    EXPECT_TRUE(filter.HasMeshObject());
    // The bounds start inside out, so the first vertex replaces both of them.
    Vec3 low{1e9f}, high{-1e9f};
    for (const Vec3& p : mesh.Vertices()) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    EXPECT_EQ(high - low, (Vec3{2.0f, 1.0f, 0.5f}));
    for (const Vec3& normal : mesh.Data().normals) {
        EXPECT_NEAR(glm::length(normal), 1.0f, 1e-5f) << "scaled normals stay unit length";
    }
}

struct ListErrorCase {
    std::string name;
    std::string flag;
    std::string message;  // after "assets/Flag.json: object 'Flag': component MeshFilter: "
};

// Each case is meant to break one rule. Sub-mesh sizes 2 and 4 do add up to the 6 indices, so only
// the multiple-of-3 rule can reject them; a single size of 3 passes that rule and fails on the
// sum.
std::vector<ListErrorCase> ListErrors() {
    return {
        {"ListsOnABox", Flag(R"("_triangles": [0, 1, 2])", "box"),
         R"(field _vertices: only a mesh of _shape "custom" takes vertex lists; this one is "box")"},
        {"TooFewVertices",
         R"({"name": "Flag", "components": [{"type": "MeshFilter", "_shape": "custom", "_vertices": [[0, 0, 0], [1, 0, 0]], "_triangles": [0, 1, 1]}]})",
         "field _vertices: a custom mesh needs at least 3 vertices, found 2"},
        {"NoTriangles", Flag(R"("_triangles": [])"),
         "field _triangles: expected whole triangles, three vertex indices each, found 0 indices"},
        {"HalfATriangle", Flag(R"("_triangles": [0, 1, 2, 0])"),
         "field _triangles: expected whole triangles, three vertex indices each, found 4 indices"},
        {"IndexPastTheEnd", Flag(R"("_triangles": [0, 1, 4])"),
         "field _triangles: index 4 at position 2 is out of range: expected 0 to 3, one of the 4 "
         "vertices"},
        {"NegativeIndex", Flag(R"("_triangles": [0, -1, 2])"),
         "field _triangles: index -1 at position 1 is out of range"},
        {"SubMeshOfHalfATriangle",
         Flag(R"("_triangles": [0, 2, 1, 0, 3, 2], "_subMeshSizes": [2, 4])"),
         "field _subMeshSizes: size 2 at position 0: expected a positive multiple of 3"},
        {"SubMeshesShort", Flag(R"("_triangles": [0, 2, 1, 0, 3, 2], "_subMeshSizes": [3])"),
         "field _subMeshSizes: expected sizes adding up to the 6 indices of _triangles, found 3"},
    };
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const ListErrorCase& error, std::ostream* out) { *out << error.name; }

class MeshListErrorTest : public ::testing::TestWithParam<ListErrorCase> {};

TEST_P(MeshListErrorTest, IsOneLineNamingTheFileTheObjectTheFieldAndWhatWasExpected) {
    Testing::TempAssets assets;
    assets.Write("Flag.json", GetParam().flag);
    try {
        TemplateLibrary library{assets.Root()};
        library.Load("Flag.json");
        // Reached only when loading succeeds. FAIL returns from the test, and an exception of
        // another type is not caught here, so it fails the test as well.
        FAIL() << "loaded without an error";
    } catch (const DataError& thrown) {
        // A substring match, so a case may give just the part of the message it cares about, as
        // NegativeIndex does.
        EXPECT_THAT(thrown.what(), HasSubstr("assets/Flag.json: object 'Flag': component "
                                             "MeshFilter: " +
                                             GetParam().message));
        EXPECT_THAT(thrown.what(), Not(HasSubstr("\n")));
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(CustomMesh, MeshListErrorTest, ::testing::ValuesIn(ListErrors()),
                         [](const auto& test) { return test.param.name; });

// Each call makes a separate object with equal contents, which lets the tests show that ids belong
// to the object and not to its vertices.
MeshPtr Triangle() {
    MeshData data;
    data.positions = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    data.indices = {0, 1, 2};
    return std::make_shared<Mesh>(std::move(data));
}

TEST(MeshLibraryObjects, AMeshKeepsItsIdAndItsStampChangesOnlyWhenItDoes) {
    MeshLibrary library;
    const MeshPtr mesh = Triangle();
    const int id = library.IdFor(mesh);
    // Ids of mesh objects lie beyond the range of the built-in shape names, so the two cannot be
    // confused.
    EXPECT_GE(static_cast<std::size_t>(id), Platform::MeshShapeNames.size());
    // Compares addresses: the library hands out the mesh's own data, not a copy.
    EXPECT_EQ(&library.Data(id), &mesh->Data());
    const auto stamp = library.Stamp(id);
    EXPECT_EQ(library.IdFor(mesh), id);
    EXPECT_EQ(library.Stamp(id), stamp) << "unchanged: nothing to upload";

    std::vector<Vec3> moved;
    mesh->GetVertices(moved);
    moved[0].x = -1.0f;
    mesh->SetVertices(moved);
    EXPECT_EQ(library.IdFor(mesh), id);
    EXPECT_NE(library.Stamp(id), stamp) << "moved: upload again";
    EXPECT_NE(library.IdFor(Triangle()), id) << "another mesh, another id";
}

TEST(MeshLibraryObjects, TheIdOfAGoneMeshDrawsNothingAndGoesToTheNextMesh) {
    MeshLibrary library;
    MeshPtr first = Triangle();
    const int id = library.IdFor(first);
    const std::size_t count = library.MeshCount();
    // From here the test holds no reference to the mesh, so ForgetGone can release its id.
    first.reset();
    const auto stamp = library.Stamp(id);
    library.ForgetGone();
    EXPECT_TRUE(library.Data(id).indices.empty());
    EXPECT_NE(library.Stamp(id), stamp) << "so the window lets go of its copy";

    const MeshPtr next = Triangle();
    // Ids are reused, so one kept past the life of its mesh would stand for whichever mesh came
    // next.
    EXPECT_EQ(library.IdFor(next), id);
    EXPECT_EQ(library.MeshCount(), count) << "levels replaced again and again do not grow it";
    EXPECT_EQ(&library.Data(id), &next->Data());
}

}  // namespace
