/*
 * Checks how an attractor ties transforms to the vertices of a banner's mesh. At binding, each
 * attractee within reach takes a vertex; from then on it follows that vertex frame by frame, and
 * each pair of attractees places a centre between them. RigData writes a small rig as JSON, Build
 * loads and instantiates it, and the tests then deform the mesh with MoveVertex and run a frame
 * before looking at the poses. Binding happens while the rig is instantiated and again when the
 * attractor is re-enabled, so log captures have to be in place before Build. The last tests run
 * the shipped helicopters and a waving banner.
 */
#include "helicopter/Attractor.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/diagnostics/DebugLog.h"
#include "platform/render/MeshFilter.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Platform::Vec3;
using Skyhoist::Attractor;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Testing::SameRotation;
using Testing::VecNear;

// std::to_string writes six decimals, so a position can come back from the JSON very slightly
// changed; the tests compare with a tolerance.
std::string Vector(Vec3 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           "]";
}

// Builds a JSON array of references by object name: Links("A", 2) gives [{"object": "A0"},
// {"object": "A1"}], and a count of 0 gives an empty array.
std::string Links(const char* prefix, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text +=
            (i ? ", " : "") + std::string{R"({"object": ")"} + prefix + std::to_string(i) + "\"}";
    }
    return "[" + text + "]";
}

// A banner with an attractor, and its attractees and centres beside it at the
// top of the rig (the rig sits at the origin, so their positions are world ones).
// The default banner is a grid of three columns a unit apart, top row first, at
// y = 5: column k's top vertex is k and its bottom one 3 + k.
struct RigData {
    std::string vertices = "[[0, 0, 0], [1, 0, 0], [2, 0, 0], [0, -1, 0], [1, -1, 0], [2, -1, 0]]";
    // Two triangles for each of the two cells: 0, 3, 1 and 1, 3, 4 on the left, 1, 4, 2 and 2, 4,
    // 5 on the right.
    std::string triangles = "[0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5]";
    // A piece of JSON pasted into the banner object as it is, so a test can add a rotation and a
    // scale to the position.
    std::string bannerPose = R"("position": [0, 5, 0])";
    // Elements 2k and 2k + 1 make up pair k, whose midpoint is where centre k goes.
    std::vector<Vec3> attractees;
    int centres = 0;
    bool meshFilter = true;
    // Pasted straight after the position, so a text that isn't empty must begin with a comma. The
    // same holds for bannerComponents.
    std::string attracteeExtras;   // added to every attractee object
    std::string bannerComponents;  // after the attractor

    // One attractee on each of the default grid's columns, top then bottom.
    static RigData OnColumns(int columns) {
        // With 2 columns the attractees are (0, 5, 0), (0, 4, 0), (1, 5, 0) and (1, 4, 0):
        // attractee 2k lies on vertex k and attractee 2k + 1 on vertex 3 + k. One centre per
        // column keeps the pair count the loader asks for.
        RigData data;
        for (int k = 0; k < columns; ++k) {
            data.attractees.push_back({static_cast<float>(k), 5.0f, 0.0f});
            data.attractees.push_back({static_cast<float>(k), 4.0f, 0.0f});
        }
        data.centres = columns;
        return data;
    }

    std::string Json() const {
        std::string filter = meshFilter ? R"({"type": "MeshFilter", "_shape": "custom",
            "_vertices": )" + vertices + R"(, "_triangles": )" +
                                              triangles + "},"
                                        : "";
        // Attractees and centres are siblings of the banner, named A0, A1 and C0, C1 and so on,
        // which are the names that Links refers to. Turning or scaling the banner therefore leaves
        // their own positions alone.
        std::string text = R"({"name": "Rig", "children": [{"name": "Banner", )" + bannerPose +
                           R"(, "components": [)" + filter +
                           R"({"type": "Attractor", "_attracteeTransformArray": )" +
                           Links("A", static_cast<int>(attractees.size())) +
                           R"(, "_attracteeCentreTransformArray": )" + Links("C", centres) + "}" +
                           bannerComponents + "]}";
        for (std::size_t i = 0; i < attractees.size(); ++i) {
            text += R"(, {"name": "A)" + std::to_string(i) + R"(", "position": )" +
                    Vector(attractees[i]) + attracteeExtras + "}";
        }
        for (int i = 0; i < centres; ++i) {
            // Centres start at the origin with a turn of 20 degrees about z, a pose that no
            // binding gives them here, so a test can tell whether one was moved or turned.
            text += R"(, {"name": "C)" + std::to_string(i) + R"(", "rotation": [0, 0, 20]})";
        }
        return text + "]}";
    }
};

class AttractorTest : public Testing::SceneTest {
protected:
    // Each call rewrites rig.json and reads it through a new library, so a loop over cases gets
    // its own data every time. Only the pointers of the latest rig are kept; a test that builds
    // several destroys the old one first.
    Attractor& Build(const RigData& data) {
        assets.Write("rig.json", data.Json());
        library = std::make_unique<Platform::TemplateLibrary>(assets.Root());
        rig = &scene.Instantiate(*library->Load("rig.json"));
        attractor = rig->GetTransform().Find("Banner")->GetSceneObject().GetComponent<Attractor>();
        return *attractor;
    }

    Platform::Transform& At(const std::string& path) const {
        Platform::Transform* found = rig->GetTransform().Find(path);
        if (!found) {
            // A mistyped path fails the test with the path in the message instead of going on with
            // a null pointer.
            throw std::logic_error("no " + path);
        }
        return *found;
    }
    Platform::Transform& Attractee(int index) const { return At("A" + std::to_string(index)); }
    Platform::Transform& Centre(int index) const { return At("C" + std::to_string(index)); }

    // Moves the banner's vertex in the mesh's own space, as a deformer would.
    void MoveVertex(int index, Vec3 by) const {
        // Mesh space means that the banner's scale applies on top: under a scale of 2, a move by 1
        // shifts the vertex by 2 in the world.
        Platform::Mesh& mesh =
            At("Banner").GetSceneObject().GetComponent<Platform::MeshFilter>()->GetMesh();
        std::vector<Vec3> vertices;
        mesh.GetVertices(vertices);
        vertices[static_cast<std::size_t>(index)] += by;
        // A failure here ends only this helper; the calling test runs on.
        ASSERT_TRUE(mesh.SetVertices(vertices));
    }

    Testing::TempAssets assets;
    // Declared after the assets so that it is destroyed before the folder it was opened on.
    std::unique_ptr<Platform::TemplateLibrary> library;
    Platform::SceneObject* rig = nullptr;
    Attractor* attractor = nullptr;
};

// Vertex 0 of the banner sits at (0, 5, 0); the others are a unit or more away.
TEST_F(AttractorTest, BindsOnlyAVertexStrictlyCloserThanHalfAUnit) {
    struct Case {
        Vec3 offset;
        bool bound;
    };
    const Case cases[] = {
        {{0.5f, 0.0f, 0.0f}, false}, {{0.0f, 0.0f, -0.5f}, false}, {{0.49f, 0.0f, 0.0f}, true},
        {{0.0f, 0.0f, 0.49f}, true}, {{0.3f, 0.3f, 0.3f}, false},  // 0.52 away though each axis is
                                                                   // within reach
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << Vector(c.offset));
        RigData data;
        data.attractees = {Vec3{0.0f, 5.0f, 0.0f} + c.offset};
        // Made anew for each case and before Build, where the attractee is bound and the message
        // about a missed one is logged.
        Platform::DebugLog::Capture log;
        Build(data);
        // Moving the vertex tells the two outcomes apart. A bound attractee ends exactly on the
        // vertex at y = 6, its starting offset gone, while an unbound one stays where the data put
        // it.
        MoveVertex(0, {0.0f, 1.0f, 0.0f});
        RunFrame();

        const Vec3 expected = c.bound ? Vec3{0.0f, 6.0f, 0.0f} : Vec3{0.0f, 5.0f, 0.0f} + c.offset;
        EXPECT_TRUE(VecNear(Attractee(0).GetPosition(), expected));
        if (c.bound) {
            EXPECT_TRUE(log.Lines().empty());
        } else {
            EXPECT_THAT(log.Lines(),
                        ElementsAre(HasSubstr("Attractor 'Rig/Banner': attractee 0 'Rig/A0' is "
                                              "not within 0.5 units of any vertex")));
        }
        scene.DestroyImmediate(*rig);
    }
}

TEST_F(AttractorTest, TheLowerIndexWinsOverANearerVertex) {
    RigData data;
    // Seen from the attractee, vertex 0 is far out of reach, vertex 1 is 0.35 away and vertex 2
    // only 0.05. The search stops at vertex 1, so the attractee jumps to x = 0.35.
    data.vertices = "[[5, 5, 5], [0.35, 0, 0], [0.05, 0, 0]]";
    data.triangles = "[0, 1, 2]";
    data.attractees = {{0.0f, 5.0f, 0.0f}};
    Build(data);
    RunFrame();
    EXPECT_TRUE(VecNear(Attractee(0).GetPosition(), {0.35f, 5.0f, 0.0f}));
}

// Vertices go to the world through the attractor's whole pose: here scaled and
// turned, so a vertex's mesh-space position is nowhere near its world one.
TEST_F(AttractorTest, VerticesAreMatchedAndRiddenInWorldSpace) {
    RigData data;
    data.bannerPose = R"("position": [0, 5, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2])";
    // The expected place is worked out here from the pose alone. Vertex 1 lies one unit from the
    // mesh's origin but two from the banner's in the world, and on another axis.
    const Platform::Mat4 bannerToWorld =
        Platform::TRS({0.0f, 5.0f, 0.0f}, Platform::EulerDegrees({0.0f, 90.0f, 0.0f}), Vec3{2.0f});
    const Vec3 vertex1 = Platform::TransformPoint(bannerToWorld, {1.0f, 0.0f, 0.0f});
    data.attractees = {vertex1 + Vec3{0.3f, 0.0f, 0.0f}};
    Build(data);
    MoveVertex(1, {0.0f, 1.0f, 0.0f});
    RunFrame();
    // The vertex rose by 1 in the mesh, which the scale of 2 makes 2 in the world. The starting
    // offset of 0.3 is not kept.
    EXPECT_TRUE(VecNear(Attractee(0).GetPosition(), vertex1 + Vec3{0.0f, 2.0f, 0.0f}));
}

TEST_F(AttractorTest, ABoundTransformRidesItsVertexAndTurnsByTheChangeOfDirection) {
    RigData data = RigData::OnColumns(3);
    // A turn the binding does not produce: while the vertex has not moved, its direction has not
    // changed either, and the rotation must come out as none at all.
    data.attracteeExtras = R"(, "rotation": [0, 30, 0])";
    Build(data);
    RunFrame();
    EXPECT_TRUE(SameRotation(Attractee(4).GetRotation(), Platform::Quat{1.0f, 0.0f, 0.0f, 0.0f}))
        << "the authored rotation gives way to the binding's";

    // Top vertex of the last column: (2, 0, 0) from the attractor, then (2, 1, 0).
    MoveVertex(2, {0.0f, 1.0f, 0.0f});
    RunFrame();
    const Platform::Quat turned = Attractee(4).GetRotation();
    EXPECT_TRUE(VecNear(Attractee(4).GetPosition(), {2.0f, 6.0f, 0.0f}));
    // The direction goes from (2, 0, 0) to (2, 1, 0), a turn of atan(1 / 2), about 26.57 degrees.
    const float expectedDegrees = std::atan2(1.0f, 2.0f) * Platform::Rad2Deg;
    EXPECT_NEAR(Platform::Angle(turned, Platform::Quat{1.0f, 0.0f, 0.0f, 0.0f}), expectedDegrees,
                1e-3f);
    // The angle alone says nothing about the axis or the sense of the turn, so the old direction,
    // turned, must also point along the new one. Its length stays 2.
    EXPECT_TRUE(VecNear(Platform::Rotate(turned, {2.0f, 0.0f, 0.0f}),
                        glm::normalize(Vec3{2.0f, 1.0f, 0.0f}) * 2.0f));
    EXPECT_TRUE(VecNear(Attractee(5).GetPosition(), {2.0f, 4.0f, 0.0f})) << "its pair stays";
}

TEST_F(AttractorTest, CentresSitAtTheMidpointsAndHangTowardTheCentreBefore) {
    Build(RigData::OnColumns(3));
    EXPECT_TRUE(VecNear(Centre(0).GetPosition(), {0.0f, 4.5f, 0.0f})) << "placed at binding";
    EXPECT_TRUE(VecNear(Centre(2).GetPosition(), {2.0f, 4.5f, 0.0f}));

    // The bottom drops from y = 4 to 3, so centre 1 goes to (5 + 3) / 2 = 4 while its neighbours
    // stay at 4.5. That tilts both centre 1 and centre 2, and centre 2 comes out right only if
    // centre 1 has been moved first.
    MoveVertex(4, {0.0f, -1.0f, 0.0f});  // column 1's bottom
    RunFrame();
    EXPECT_TRUE(VecNear(Centre(1).GetPosition(), {1.0f, 4.0f, 0.0f}));
    EXPECT_TRUE(SameRotation(Centre(0).GetRotation(), Platform::EulerDegrees({0.0f, 0.0f, 20.0f})))
        << "the first centre keeps its own rotation";
    // Centre 1 looks along world forward with its up toward centre 0, (-1, 0.5, 0) away.
    const Platform::Quat second = Centre(1).GetRotation();
    EXPECT_TRUE(VecNear(Platform::Rotate(second, Platform::Forward), Platform::Forward));
    EXPECT_TRUE(
        VecNear(Platform::Rotate(second, Platform::Up), glm::normalize(Vec3{-1.0f, 0.5f, 0.0f})));
    // Centre 2 looks toward centre 1 where it is this frame, (-1, -0.5, 0) away.
    EXPECT_TRUE(VecNear(Platform::Rotate(Centre(2).GetRotation(), Platform::Up),
                        glm::normalize(Vec3{-1.0f, -0.5f, 0.0f})));
}

TEST_F(AttractorTest, AHiddenAttracteeKeepsItsPoseWhileItsCentreFollowsTheMidpoint) {
    Build(RigData::OnColumns(1));
    RunFrame();
    Attractee(1).GetSceneObject().SetActive(false);
    const Platform::Quat held = Attractee(1).GetRotation();
    // The pair's vertices go to (0, 6, 0) and (1, 4, 0), but only the shown attractee follows its
    // own.
    MoveVertex(0, {0.0f, 1.0f, 0.0f});
    MoveVertex(3, {1.0f, 0.0f, 0.0f});
    RunFrame();

    EXPECT_TRUE(VecNear(Attractee(0).GetPosition(), {0.0f, 6.0f, 0.0f}));
    EXPECT_TRUE(VecNear(Attractee(1).GetPosition(), {0.0f, 4.0f, 0.0f}));
    EXPECT_TRUE(SameRotation(Attractee(1).GetRotation(), held));
    // Half way between the attractees as they stand, (0, 6, 0) and (0, 4, 0). The midpoint of the
    // vertices would have been at x = 0.5.
    EXPECT_TRUE(VecNear(Centre(0).GetPosition(), {0.0f, 5.0f, 0.0f}));

    Attractee(1).GetSceneObject().SetActive(true);
    RunFrame();
    EXPECT_TRUE(VecNear(Attractee(1).GetPosition(), {1.0f, 4.0f, 0.0f})) << "shown, it rides again";
}

TEST_F(AttractorTest, ADestroyedAttracteeIsLeftOutAndItsPartnerAloneGivesTheCentre) {
    Build(RigData::OnColumns(1));
    // Destroyed after binding, so the attractor already holds a reference to it and has to notice
    // that it is gone.
    scene.DestroyImmediate(Attractee(1).GetSceneObject());
    MoveVertex(0, {0.0f, 1.0f, 0.0f});
    RunFrame();
    // With one partner left there is nothing to average, so the centre sits right on attractee 0.
    EXPECT_TRUE(VecNear(Centre(0).GetPosition(), {0.0f, 6.0f, 0.0f}));
}

TEST_F(AttractorTest, PairFlagsAreSetByIndexIgnoringIndicesOutOfRangeAndClearedOnRebinding) {
    Build(RigData::OnColumns(2));
    EXPECT_EQ(attractor->AttracteeCentreTransformArrayLength(), 2);
    attractor->SetAttracteePairIsOccupied(1, true);
    // The nearest indices on either side of the two pairs. Writing to them does nothing, and
    // reading gives false and null.
    for (const int outside : {-1, 2}) {
        attractor->SetAttracteePairIsOccupied(outside, true);
        EXPECT_FALSE(attractor->IsAttracteePairOccupied(outside)) << outside;
        EXPECT_EQ(attractor->GetAttracteeCentreTransform(outside), nullptr) << outside;
    }
    // Neither of the writes outside the range spilled over into a real pair.
    EXPECT_FALSE(attractor->IsAttracteePairOccupied(0));
    EXPECT_TRUE(attractor->IsAttracteePairOccupied(1));
    EXPECT_EQ(attractor->GetAttracteeCentreTransform(1), &Centre(1));

    // Switching off and on binds again, and the flags start from false with the new binding.
    attractor->SetEnabled(false);
    attractor->SetEnabled(true);
    EXPECT_FALSE(attractor->IsAttracteePairOccupied(1));
}

TEST_F(AttractorTest, ReEnablingBindsAgainFromWhereTheAttracteesAreNow) {
    Build(RigData::OnColumns(1));
    RunFrame();
    attractor->SetEnabled(false);
    // Moved while the attractor is off, so that no frame puts it back on its old vertex. It is now
    // 0.1 from vertex 2, well within reach.
    Attractee(0).SetPosition({2.1f, 5.0f, 0.0f});  // beside column 2's top
    attractor->SetEnabled(true);
    MoveVertex(2, {0.0f, 1.0f, 0.0f});
    RunFrame();
    EXPECT_TRUE(VecNear(Attractee(0).GetPosition(), {2.0f, 6.0f, 0.0f}));
    EXPECT_TRUE(SameRotation(Attractee(0).GetRotation(),
                             Platform::FromToRotation({2.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f})))
        << "turned from its new binding's direction";
}

TEST_F(AttractorTest, AnOddLastAttracteeRidesWithoutAPair) {
    RigData data = RigData::OnColumns(1);
    // Three attractees make one full pair, which matches the single centre. The third is still
    // bound to vertex 2 but has no pair 1 to belong to.
    data.attractees.push_back({2.0f, 5.0f, 0.0f});
    Build(data);
    MoveVertex(2, {0.0f, 1.0f, 0.0f});
    RunFrame();
    EXPECT_TRUE(VecNear(Attractee(2).GetPosition(), {2.0f, 6.0f, 0.0f}));
    EXPECT_FALSE(attractor->IsAttracteePairOccupied(1));
}

TEST_F(AttractorTest, WithoutAMeshFilterItReportsTheMissingFilterAndStaysInert) {
    RigData data = RigData::OnColumns(1);
    data.meshFilter = false;
    data.attracteeExtras = R"(, "rotation": [0, 30, 0])";
    Platform::DebugLog::Capture log;
    Build(data);
    // Three frames with a single logged line show that the fault is reported once and not again on
    // each frame.
    RunFrames(3);
    EXPECT_THAT(log.Lines(),
                ElementsAre("Attractor 'Rig/Banner': Target doesn't have Mesh Filter"));
    EXPECT_TRUE(VecNear(Attractee(0).GetPosition(), {0.0f, 5.0f, 0.0f}));
    // The authored 30 degrees survive, whereas a bound attractee would have lost them to its
    // binding's rotation.
    EXPECT_TRUE(
        SameRotation(Attractee(0).GetRotation(), Platform::EulerDegrees({0.0f, 30.0f, 0.0f})));
    EXPECT_TRUE(VecNear(Centre(0).GetPosition(), Vec3{0.0f})) << "no pair, so no centre moves";
    EXPECT_FALSE(attractor->IsAttracteePairOccupied(0));
}

TEST_F(AttractorTest, TheDataMustGiveOneCentrePerPair) {
    struct Case {
        int attractees;
        int centres;
        std::string message;
    };
    // The expected number is half the attractees, rounded down: 6 give 3, 5 give 2 and 1 gives 0.
    // Too few and too many centres are both refused.
    const Case cases[] = {
        {6, 2, "expected 3 elements, one for each 2 of _attracteeTransformArray, found 2"},
        {5, 3, "expected 2 elements, one for each 2 of _attracteeTransformArray, found 3"},
        {1, 1, "expected 0 elements, one for each 2 of _attracteeTransformArray, found 1"},
    };
    for (const Case& c : cases) {
        RigData data;
        data.attractees.assign(static_cast<std::size_t>(c.attractees), Vec3{0.0f, 5.0f, 0.0f});
        data.centres = c.centres;
        assets.Write("rig.json", data.Json());
        // Nothing is instantiated: the mismatch has to come up as soon as the file is loaded, with
        // the file, object, component and field named.
        Platform::TemplateLibrary fresh{assets.Root()};
        try {
            fresh.Load("rig.json");
            // Records the failure without leaving the loop, so the other cases still run.
            ADD_FAILURE() << "loaded: " << c.message;
        } catch (const Platform::DataError& error) {
            EXPECT_THAT(error.what(),
                        HasSubstr("rig.json: object 'Rig/Banner': component "
                                  "Attractor: field _attracteeCentreTransformArray: " +
                                  c.message));
        }
    }
}

// The attractor takes the first vertex in reach, not the nearest: the shipped
// banner's grommets must each end up on a vertex of their own.
TEST_F(AttractorTest, EveryGrommetOfTheShippedBannersRidesAVertexOfItsOwn) {
    Platform::TemplateLibrary shipped(SKYHOIST_ASSETS);
    for (const char* file :
         {"helicopter/Helicopter.json", "helicopter/HelicopterWithAuthoredLadder.json"}) {
        SCOPED_TRACE(file);
        Platform::DebugLog::Capture log;
        Platform::SceneObject& helicopter = scene.Instantiate(*shipped.Load(file));
        // Lets the shipped components run for a while, so the grommets are checked after following
        // their vertices for several frames and not just where they were authored.
        RunFrames(20);
        Platform::Transform& banner = *helicopter.GetTransform().Find("Body/Model/Banner");
        const Platform::MeshPtr& mesh =
            banner.GetSceneObject().GetComponent<Platform::MeshFilter>()->SharedMesh();
        std::vector<int> ridden;
        for (int i = 0; i < 6; ++i) {
            const Vec3 grommet = banner.Find("Grommet " + std::to_string(i))->GetPosition();
            const auto vertices = mesh->Vertices();
            for (std::size_t v = 0; v < vertices.size(); ++v) {
                // Both sides are compared in the world. A grommet on no vertex leaves the list
                // short, and one that matches two makes it too long, so the check below passes
                // only if grommet i rides vertex i.
                if (VecNear(banner.TransformPoint(vertices[v]), grommet, 1e-4f)) {
                    ridden.push_back(static_cast<int>(v));
                }
            }
        }
        EXPECT_THAT(ridden, ElementsAre(0, 1, 2, 3, 4, 5));
        EXPECT_EQ(banner.GetSceneObject()
                      .GetComponent<Attractor>()
                      ->AttracteeCentreTransformArrayLength(),
                  3);
        // Other components of the helicopter may log what they like; only lines that mention the
        // attractor count here.
        for (const std::string& line : log.Lines()) {
            EXPECT_THAT(line, ::testing::Not(HasSubstr("Attractor"))) << line;
        }
        scene.DestroyImmediate(helicopter);
    }
}

TEST_F(AttractorTest, RidingAWavingBannerAllocatesNothingInASteadyFrame) {
    RigData data = RigData::OnColumns(3);
    data.bannerComponents = R"(, {"type": "MeshWave", "_amplitudePerUnit": 0.2})";
    Build(data);
    // A few frames first, so that whatever is allocated once at the start is over before counting
    // begins.
    RunFrames(5);
    const Vec3 before = Attractee(4).GetPosition();

    // Counts from here on, after `before` has been read, so only the sixty frames and the checks
    // that follow can add to it.
    Testing::AllocationCounter counter;
    RunFrames(60);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_GT(glm::length(Attractee(4).GetPosition() - before), 0.01f) << "it does ride the wave";
}

}  // namespace
