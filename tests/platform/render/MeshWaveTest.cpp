#include "platform/data/TemplateLibrary.h"
#include "platform/diagnostics/DebugLog.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshWave.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::MeshWave;
using Platform::Vec3;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Testing::VecNear;

// A banner whose pole edge is at x = 1, hanging off toward -x, waving up and
// down: d = 1 - x, height = 0.25 d sin(2 pi (d - 2 t) / 4). The direction is
// given unnormalised on purpose.
const std::string Wave = R"({"type": "MeshWave", "_offsetDirection": [0, 0.5, 0],
    "_edgePoint": [1, 0, 0], "_awayFromEdge": [-1, 0, 0], "_amplitudePerUnit": 0.25,
    "_wavelength": 4, "_speed": 2})";

const std::vector<Vec3> Rest{{1.0f, 0.0f, 0.0f},  {0.0f, 0.0f, 0.0f},  {-1.0f, 0.0f, 0.0f},
                             {1.0f, -1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}};

std::string Banner(const std::string& components) {
    return R"({"name": "Banner", "components": [)" + components + "]}";
}

const std::string Grid = R"({"type": "MeshFilter", "_shape": "custom",
    "_vertices": [[1, 0, 0], [0, 0, 0], [-1, 0, 0], [1, -1, 0], [0, -1, 0], [-1, -1, 0]],
    "_triangles": [0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5]})";

class MeshWaveTest : public Testing::SceneTest {
protected:
    Platform::SceneObject& Build(const std::string& text) {
        assets.Write("banner.json", text);
        library = std::make_unique<Platform::TemplateLibrary>(assets.Root());
        return scene.Instantiate(*library->Load("banner.json"));
    }

    Testing::TempAssets assets;
    std::unique_ptr<Platform::TemplateLibrary> library;
};

TEST_F(MeshWaveTest, TheEdgeStaysStillAndTheSwingGrowsWithDistanceFromIt) {
    const MeshWave& wave = *Build(Banner(Wave)).GetComponent<MeshWave>();
    struct Case {
        Vec3 rest;
        double time;
        Vec3 expected;
    };
    const Case cases[] = {
        {{1.0f, 3.0f, 0.5f}, 0.3, {1.0f, 3.0f, 0.5f}},    // on the edge
        {{2.0f, 0.0f, 0.0f}, 0.3, {2.0f, 0.0f, 0.0f}},    // behind it
        {{0.0f, 0.0f, 0.0f}, 0.0, {0.0f, 0.25f, 0.0f}},   // d 1, a quarter wave out
        {{-1.0f, 0.0f, 0.0f}, 0.0, {-1.0f, 0.0f, 0.0f}},  // d 2, half a wave out
        {{-1.0f, 0.0f, 0.0f}, 0.5, {-1.0f, 0.5f, 0.0f}},  // the crest from d 1 has come
        {{0.0f, 0.0f, 0.0f}, 0.5, {0.0f, 0.0f, 0.0f}},    // and left d 1 behind
        // After a long game the phase is still exact: (4 - 2000.5) / 4 is 7/8 of a cycle.
        {{-3.0f, 0.0f, 0.0f}, 1000.25, {-3.0f, -0.70711f, 0.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(VecNear(wave.WavedPosition(c.rest, c.time), c.expected, 1e-4f))
            << "rest (" << c.rest.x << ", " << c.rest.y << ") at " << c.time;
    }
}

// The wave is worked out from the rest positions each frame, never from the last
// frame's, so nothing drifts however many frames go by; its time starts at its
// first frame.
TEST_F(MeshWaveTest, EachFrameSetsTheMeshFromItsRestPositionsAtTheFramesTime) {
    Platform::SceneObject& banner = Build(Banner(Grid + ", " + Wave));
    const auto& wave = *banner.GetComponent<MeshWave>();
    auto& filter = *banner.GetComponent<Platform::MeshFilter>();
    RunFrames(2);
    const std::uint64_t version = filter.SharedMesh()->Version();
    RunFrames(40);

    // The wave began in the first frame.
    const double time = engine.Clock().Time() - static_cast<double>(FrameSeconds);
    const auto moved = filter.SharedMesh()->Vertices();
    ASSERT_EQ(moved.size(), Rest.size());
    for (std::size_t i = 0; i < Rest.size(); ++i) {
        EXPECT_TRUE(VecNear(moved[i], wave.WavedPosition(Rest[i], time), 1e-5f)) << i;
    }
    EXPECT_GT(glm::length(moved[2] - Rest[2]), 0.05f) << "the far edge is off its rest";
    EXPECT_EQ(filter.SharedMesh()->Version(), version + 40) << "so the window uploads it again";
}

TEST_F(MeshWaveTest, WithoutAMeshFilterItSaysSoAndWavesNothing) {
    Platform::DebugLog::Capture log;
    Build(Banner(Wave));
    RunFrames(3);
    EXPECT_THAT(log.Lines(), ElementsAre("MeshWave 'Banner': no MeshFilter on its object, so "
                                         "nothing waves"));
}

TEST_F(MeshWaveTest, BadWaveDataIsRefused) {
    struct Case {
        std::string field;
        std::string value;
        std::string why;
    };
    const Case cases[] = {
        {"_wavelength", "0", "found 0 (outside its range 0.01 to 1000)"},
        {"_offsetDirection", "[0, 0, 0]", "(a direction, so not zero"},
        {"_awayFromEdge", "[0, 0, 0]", "(a direction, so not zero"},
    };
    for (const Case& c : cases) {
        assets.Write("banner.json",
                     Banner(R"({"type": "MeshWave", ")" + c.field + "\": " + c.value + "}"));
        Platform::TemplateLibrary fresh{assets.Root()};
        try {
            fresh.Load("banner.json");
            ADD_FAILURE() << "loaded " << c.field;
        } catch (const Platform::DataError& error) {
            EXPECT_THAT(error.what(),
                        HasSubstr("object 'Banner': component MeshWave: field " + c.field));
            EXPECT_THAT(error.what(), HasSubstr(c.why));
        }
    }
}

TEST_F(MeshWaveTest, ASteadyFrameAllocatesNothing) {
    Build(Banner(Grid + ", " + Wave));
    RunFrames(3);
    Testing::AllocationCounter counter;
    RunFrames(60);
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
