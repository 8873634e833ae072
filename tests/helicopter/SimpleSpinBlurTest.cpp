/*
 * Turns an object frame by frame and reads back the mesh draws its blur queued, checking how many
 * copies appear and their rotations, scale, alpha and sub-mesh. The blur works from a history of
 * past rotations, so a test runs several frames before the copies span the full shutter, and reads
 * the draw list only after the frame it is about. The cutoff and alpha tests reuse the same
 * fixture with parameters. Later fixtures load the component from JSON, first with good and bad
 * fields, then from the shipped helicopters, where steady frames must also allocate nothing.
 */
#include "helicopter/SimpleSpinBlur.h"

#include "platform/data/TemplateLibrary.h"
#include "platform/diagnostics/DebugLog.h"
#include "platform/render/FrameDraws.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using Platform::Color;
using Platform::FrameMeshDraw;
using Platform::Mat4;
using Platform::Quat;
using Platform::Vec3;
using Skyhoist::SimpleSpinBlur;
using ::testing::HasSubstr;
using Testing::SameRotation;
using Testing::VecNear;

// The three channels differ and alpha is 1, so comparing whole colours catches both a swapped
// channel and a changed alpha.
constexpr Color BlurGrey{0.2f, 0.3f, 0.4f, 1.0f};

Quat TurnAboutY(float degrees) { return Platform::AngleAxis(degrees, Platform::Up); }

// The columns are divided by their lengths first because quat_cast expects a pure rotation, and
// the copies' matrices also carry scale. A column of zero length would give NaN, so the scale must
// not be zero.
Quat RotationOf(const Mat4& matrix) {
    glm::mat3 rotation;
    for (int column = 0; column < 3; ++column) {
        rotation[column] = glm::normalize(Vec3{matrix[column]});
    }
    return glm::quat_cast(rotation);
}

// The lengths of the basis columns are the scale, whatever the rotation. A mirrored axis would
// read as positive.
Vec3 ScaleOf(const Mat4& matrix) {
    return {glm::length(Vec3{matrix[0]}), glm::length(Vec3{matrix[1]}),
            glm::length(Vec3{matrix[2]})};
}

// A unit box on an object of its own with a blur in a material of its own; the
// tests turn it between frames.
class SimpleSpinBlurTest : public Testing::SceneTest {
protected:
    // The body runs after the member initialisers, so both the material and the blur exist here,
    // and no frame has run without the material.
    SimpleSpinBlurTest() { blur.SSB_Material = material; }

    // The view is fetched anew after a frame and is not kept across the next one, since the
    // scene's list describes one frame.
    std::span<const FrameMeshDraw> Draws() { return Platform::FrameDraws::Of(scene).Items(); }

    // Turns the rotor by `degrees` about its own y, then runs a frame.
    void TurnAndRun(float degrees) {
        Platform::Transform& transform = rotor.GetTransform();
        // Multiplying on the right turns the rotor in its own axes. Repeated turns about the same
        // y add up, so six calls with 15 leave it at 90 degrees.
        transform.SetRotation(transform.GetRotation() * TurnAboutY(degrees));
        RunFrame();
    }

    // Degrees between the first and the last copy drawn this frame.
    float DrawnSpan() {
        const auto draws = Draws();
        // front() and back() of an empty span are undefined, so this records a failure and returns
        // -1, a value no expected span matches.
        if (draws.empty()) {
            ADD_FAILURE() << "nothing was drawn";
            return -1.0f;
        }
        // The copies are queued from the oldest rotation to the current one, so the two ends bound
        // the whole sweep.
        return Platform::Angle(RotationOf(draws.front().matrix), RotationOf(draws.back().matrix));
    }

    // Members are initialised in the order they are declared: the rotor must come before the
    // filter and the blur, whose initialisers add components to it.
    Platform::MaterialPtr material = std::make_shared<Platform::Material>("Blur", "", BlurGrey);
    Platform::SceneObject& rotor = scene.CreateObject("Rotor");
    Platform::MeshFilter& filter = rotor.AddComponent<Platform::MeshFilter>();
    SimpleSpinBlur& blur = rotor.AddComponent<SimpleSpinBlur>();
};

TEST_F(SimpleSpinBlurTest, APartAtRestDrawsNothingAndTurnsItsMaterialOpaqueKeepingItsColour) {
    // Starting from a faded alpha makes the expected alpha of 1 a change the blur has to make, not
    // a leftover of the material's own colour.
    material->SetColor({BlurGrey.r, BlurGrey.g, BlurGrey.b, 0.25f});
    blur.advancedSettings.AngularVelocityCutoff = 1.0f;
    // Six frames go past the four of the default history, so the part is at rest both while the
    // history fills and once it is full.
    for (int frame = 0; frame < 6; ++frame) {
        RunFrame();
        EXPECT_TRUE(Draws().empty()) << "frame " << frame;
        EXPECT_EQ(material->GetColor(), BlurGrey) << "frame " << frame;
    }
}

TEST_F(SimpleSpinBlurTest, EightSamplesDrawNineCopiesEvenlyFromTheOldestRotationToTheCurrent) {
    // A position off the origin shows that the copies carry the object's place as well as its
    // rotation.
    rotor.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    // Three turns of 15 degrees over four frames make 11.25 degrees a frame, well above this
    // cutoff.
    blur.advancedSettings.AngularVelocityCutoff = 5.0f;
    // Entry i is the rotation after frame i, which is 15 * (i + 1) degrees: seen[2] is 45 and
    // seen[5] is 90.
    std::vector<Quat> seen;
    for (int frame = 0; frame < 6; ++frame) {
        TurnAndRun(15.0f);
        seen.push_back(rotor.GetTransform().GetRotation());
    }
    const auto draws = Draws();
    // Eight samples are eight steps, and both ends are drawn, hence nine copies. The assertion
    // also guards the fixed index 4 below.
    ASSERT_EQ(draws.size(), 9u);
    // Four frames of history: this one and the three before it.
    EXPECT_TRUE(SameRotation(RotationOf(draws.front().matrix), seen[2]));
    EXPECT_TRUE(SameRotation(RotationOf(draws.back().matrix), seen[5]));
    // Normalised linear steps: about 45 / 8 degrees apart, the middle one halfway.
    EXPECT_NEAR(Platform::Angle(RotationOf(draws[4].matrix), seen[2]), 22.5f, 0.01f);
    // Linear steps between quaternions are not quite equal in angle. Over 45 degrees they run from
    // about 5.53 at the ends to 5.69 in the middle, around the even 5.625, so the tolerance here
    // is wider than for the halfway copy.
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const FrameMeshDraw& draw = draws[i];
        if (i > 0) {
            EXPECT_NEAR(Platform::Angle(RotationOf(draws[i - 1].matrix), RotationOf(draw.matrix)),
                        45.0f / 8.0f, 0.15f)
                << "copy " << i;
        }
        EXPECT_TRUE(VecNear(Vec3{draw.matrix[3]}, {1.0f, 2.0f, 3.0f}));
        EXPECT_EQ(draw.mesh, filter.SharedMesh());
        EXPECT_EQ(draw.material, material);
        EXPECT_EQ(draw.subMesh, 0);
    }
    // Two over eight samples gives 0.25 with no offset.
    EXPECT_FLOAT_EQ(material->GetColor().a, 0.25f);
}

TEST_F(SimpleSpinBlurTest, TheFirstFrameHasNoHistoryToBlurOver) {
    blur.advancedSettings.AngularVelocityCutoff = 1.0f;
    // One frame records a single rotation, and a sweep needs two.
    TurnAndRun(15.0f);
    EXPECT_TRUE(Draws().empty());
    TurnAndRun(15.0f);
    // The number of copies follows Samples and not the length of the history: two recorded
    // rotations still give nine copies, packed into the one turn of 15 degrees between them.
    EXPECT_EQ(Draws().size(), 9u);
    EXPECT_NEAR(DrawnSpan(), 15.0f, 0.01f);
}

// The rotor's speed sits exactly on the cutoff, or one float above it.
struct CutoffCase {
    const char* name;
    // True puts the cutoff one float above the speed, so the speed falls just short of it.
    bool raiseByOneStep;
    std::size_t draws;
};

class SpinBlurCutoffTest : public SimpleSpinBlurTest,
                           public ::testing::WithParamInterface<CutoffCase> {};

// The names describe the speed as seen from the cutoff. The second case raises the cutoff and
// leaves the rotor's turning alone, and a single float is enough to drop all nine copies.
INSTANTIATE_TEST_SUITE_P(Speeds, SpinBlurCutoffTest,
                         ::testing::Values(CutoffCase{"AtTheCutoff", false, 9},
                                           CutoffCase{"JustBelowTheCutoff", true, 0}),
                         [](const auto& param) { return std::string{param.param.name}; });

TEST_P(SpinBlurCutoffTest, APartTurningAtTheCutoffIsBlurred) {
    Quat oldest;
    // Rotations are set outright to 0, 15, 30 and 45 degrees instead of through TurnAndRun,
    // because the last one must be known before its frame runs.
    for (int frame = 0; frame < 4; ++frame) {
        rotor.GetTransform().SetRotation(TurnAboutY(15.0f * static_cast<float>(frame)));
        // The value is read back so the arithmetic below starts from the quaternion the transform
        // holds. An exact comparison can hang on its last bit.
        const Quat current = rotor.GetTransform().GetRotation();
        if (frame == 0) {
            oldest = current;
        }
        // Only now are both ends of the history known. The cutoff must be in place before this
        // frame runs, as its draws are the ones counted.
        if (frame == 3) {
            // The rotor's degrees per frame over the four frames of history.
            const float d = std::abs(glm::dot(current, oldest));
            // The dot product is the cosine of half the angle: 0.92388 gives 0.3927 rad, doubled
            // and turned to degrees 45, and over four frames 11.25. The min keeps rounding above 1
            // from making acos return NaN. Keep the order of operations, since regrouping could
            // move the result by a float and upset the case that sits exactly on the cutoff.
            const float speed = 2.0f * std::acos(std::min(d, 1.0f)) * 57.29578f / 4.0f;
            ASSERT_NEAR(speed, 45.0f / 4.0f, 1e-3f);
            // Stepping towards 180 moves up to the very next float, the smallest rise that can be
            // told apart from the speed itself.
            blur.advancedSettings.AngularVelocityCutoff =
                GetParam().raiseByOneStep ? std::nextafter(speed, 180.0f) : speed;
        }
        RunFrame();
    }
    EXPECT_EQ(Draws().size(), GetParam().draws);
}

// A quaternion and its negation are the same orientation, yet their dot product is -1. Without
// taking its absolute value, acos would give half a turn, doubled to 360 degrees, and a part at
// rest would blur.
TEST_F(SimpleSpinBlurTest, ARotationAndItsNegationCountAsNoTurn) {
    // A history of two frames compares just the current rotation with the one before it.
    blur.shutterSpeed = 2;
    blur.advancedSettings.AngularVelocityCutoff = 1.0f;
    const Quat q = Platform::AngleAxis(37.0f, Vec3{0.3f, 0.8f, -0.5f});
    rotor.GetTransform().SetRotation(q);
    RunFrame();
    rotor.GetTransform().SetRotation(-q);
    RunFrame();
    EXPECT_TRUE(Draws().empty()) << "the same orientation read as a whole turn";

    TurnAndRun(30.0f);  // a real turn from the negated one does blur
    EXPECT_EQ(Draws().size(), 9u);
    EXPECT_NEAR(DrawnSpan(), 30.0f, 0.01f);
}

// alphaOffset and Samples against the copies' one alpha.
struct AlphaCase {
    float alphaOffset;
    int samples;
    // The expected alpha is |alphaOffset + 2 / samples|, held to at most 1.
    float alpha;
};

class SpinBlurAlphaTest : public SimpleSpinBlurTest,
                          public ::testing::WithParamInterface<AlphaCase> {};

// In order: 0 + 2/8 = 0.25; -0.5 + 0.25 = -0.25, whose absolute value is 0.25; 0.25 + 2/4 = 0.75;
// -0.75 + 2/2 = 0.25; -2 + 2/1 = 0; and 1.5 + 2 = 3.5, which is cut to 1.
INSTANTIATE_TEST_SUITE_P(Offsets, SpinBlurAlphaTest,
                         ::testing::Values(AlphaCase{0.0f, 8, 0.25f}, AlphaCase{-0.5f, 8, 0.25f},
                                           AlphaCase{0.25f, 4, 0.75f}, AlphaCase{-0.75f, 2, 0.25f},
                                           AlphaCase{-2.0f, 1, 0.0f}, AlphaCase{1.5f, 1, 1.0f}));

TEST_P(SpinBlurAlphaTest, AllCopiesShareTheAbsoluteOfOffsetPlusTwoOverSamples) {
    blur.alphaOffset = GetParam().alphaOffset;
    blur.Samples = GetParam().samples;
    blur.advancedSettings.AngularVelocityCutoff = 1.0f;
    // Two turns are needed, since the first frame has nothing to blur over.
    TurnAndRun(15.0f);
    TurnAndRun(15.0f);
    // One sample still draws two copies, the oldest and the current. The case of alpha 0 queues
    // its copies too.
    EXPECT_EQ(Draws().size(), static_cast<std::size_t>(GetParam().samples + 1));
    EXPECT_EQ(material->GetColor(), (Color{BlurGrey.r, BlurGrey.g, BlurGrey.b, GetParam().alpha}));
}

TEST_F(SimpleSpinBlurTest, ALoweredShutterSpeedShortensTheHistoryByAtMostTwoAFrame) {
    blur.shutterSpeed = 8;
    // One sample leaves just the two end copies, so the drawn span measures the length of the
    // history directly: n frames span (n - 1) turns.
    blur.Samples = 1;
    // Ten frames are more than the eight the history holds, so it is full and has begun to drop
    // old rotations.
    for (int frame = 0; frame < 10; ++frame) {
        TurnAndRun(10.0f);
    }
    ASSERT_NEAR(DrawnSpan(), 70.0f, 0.01f);  // eight frames of history

    blur.shutterSpeed = 2;
    // Each frame adds one rotation and drops at most two, a net loss of one. From eight entries it
    // goes to seven, spanning 60 degrees, then down to two, spanning 10, where the repeated last
    // value shows it stops.
    for (const float span : {60.0f, 50.0f, 40.0f, 30.0f, 20.0f, 10.0f, 10.0f}) {
        TurnAndRun(10.0f);
        EXPECT_NEAR(DrawnSpan(), span, 0.01f);
    }
    blur.shutterSpeed = 4;  // raised again, it grows back by one a frame
    // Two entries become three and then four, spanning 20 and 30 degrees. The second 30 shows it
    // does not grow past the new setting.
    for (const float span : {20.0f, 30.0f, 30.0f}) {
        TurnAndRun(10.0f);
        EXPECT_NEAR(DrawnSpan(), span, 0.01f);
    }
}

TEST_F(SimpleSpinBlurTest, CopiesTakeTheLocalScaleNotTheWorldScaleUnlessAskedForUnitScale) {
    Platform::SceneObject& hub = scene.CreateObject("Hub");
    // The hub's scale of 4 would make the rotor's world scale (8, 2, 12), far from the local (2,
    // 0.5, 3). The position does follow the hub: local x of 1 becomes 4, and y is the hub's 5.
    hub.GetTransform().SetLocalScale(Vec3{4.0f});
    hub.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    rotor.GetTransform().SetParent(&hub.GetTransform(), false);
    rotor.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    rotor.GetTransform().SetLocalScale({2.0f, 0.5f, 3.0f});
    TurnAndRun(15.0f);
    TurnAndRun(15.0f);
    // Without this check an empty list would let the loop pass with nothing compared.
    ASSERT_FALSE(Draws().empty());
    for (const FrameMeshDraw& draw : Draws()) {
        EXPECT_TRUE(VecNear(ScaleOf(draw.matrix), {2.0f, 0.5f, 3.0f}));
        EXPECT_TRUE(VecNear(Vec3{draw.matrix[3]}, {4.0f, 5.0f, 0.0f}));
    }

    // The setting is changed between frames and holds from the next one. It replaces the scale
    // alone, so the expected position stays the same.
    blur.advancedSettings.unitLocalScale = true;
    TurnAndRun(15.0f);
    ASSERT_FALSE(Draws().empty());
    for (const FrameMeshDraw& draw : Draws()) {
        EXPECT_TRUE(VecNear(ScaleOf(draw.matrix), Vec3{1.0f}));
        EXPECT_TRUE(VecNear(Vec3{draw.matrix[3]}, {4.0f, 5.0f, 0.0f}));
    }
}

TEST_F(SimpleSpinBlurTest, DrawsTheChosenSubMeshOfTheFiltersOwnCopyWithInstancingFromSettings) {
    // Two triangles, one sub-mesh each.
    Platform::MeshData flag;
    // The corners of a unit square, which the indices below split along the diagonal from 0 to 2.
    flag.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    flag.indices = {0, 2, 1, 0, 3, 2};
    // Each sub-mesh takes three of the six indices, the second starting at index 3.
    const auto authored =
        std::make_shared<Platform::Mesh>(flag, std::vector<Platform::SubMesh>{{0, 3}, {3, 3}});
    // The mesh is swapped before the first frame, so the blur has not yet drawn or checked the
    // earlier one.
    filter.SetSharedMesh(authored);
    blur.advancedSettings.subMaterialIndex = 1;
    blur.advancedSettings.enableGPUInstancing = true;
    TurnAndRun(15.0f);
    // The flag reaches the material on the first frame, before there is any history to draw.
    EXPECT_TRUE(material->IsInstancingEnabled());
    TurnAndRun(15.0f);
    ASSERT_FALSE(Draws().empty());
    for (const FrameMeshDraw& draw : Draws()) {
        EXPECT_EQ(draw.subMesh, 1);
        EXPECT_NE(draw.mesh, authored) << "drew the shared mesh, not the filter's own copy";
        EXPECT_EQ(draw.mesh, filter.SharedMesh());
    }
    // The one reference left is this test's own variable, so neither the filter nor a queued draw
    // still holds the authored mesh.
    EXPECT_EQ(authored.use_count(), 1) << "the filter still shares its authored mesh";

    blur.advancedSettings.enableGPUInstancing = false;
    TurnAndRun(15.0f);
    EXPECT_TRUE(material->IsInstancingEnabled()) << "instancing is copied on the first frame only";
}

// Sets up its own engine instead of the fixture, whose rotor is complete. One object lacks a mesh
// filter and the other has a box without the chosen sub-mesh, so the two reasons to refuse are
// told apart by their messages.
TEST(SimpleSpinBlurSetUpTest, APartWithoutAMeshOrTheSubMeshIsLoggedAndDrawsNothing) {
    Platform::Engine engine;
    Platform::Scene& scene = engine.GetScene();
    auto material = std::make_shared<Platform::Material>("Blur", "", BlurGrey);
    Platform::SceneObject& bare = scene.CreateObject("Bare");
    Platform::SceneObject& box = scene.CreateObject("Box");
    box.AddComponent<Platform::MeshFilter>();
    for (Platform::SceneObject* object : {&bare, &box}) {
        auto& blur = object->AddComponent<SimpleSpinBlur>();
        blur.SSB_Material = material;
        blur.advancedSettings.subMaterialIndex = 2;
    }
    // Capturing starts before the first frame, when the blurs check what they need. Two lines
    // after three frames mean each object reports once and then stays quiet.
    Platform::DebugLog::Capture log;
    for (int frame = 0; frame < 3; ++frame) {
        for (Platform::SceneObject* object : {&bare, &box}) {
            // Both objects turn 20 degrees a frame, so rest is not the reason that nothing is
            // drawn.
            object->GetTransform().SetRotation(TurnAboutY(20.0f * static_cast<float>(frame)));
        }
        engine.RunFrame(1.0f / 60.0f);
    }
    EXPECT_TRUE(Platform::FrameDraws::Of(scene).Items().empty());
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("'Bare': no MeshFilter"));
    EXPECT_THAT(log.Lines()[1], HasSubstr("'Box': the mesh has no sub-mesh 2"));
}

// A rotor template in a temporary assets folder, its blur authored with `fields`.
class SpinBlurDataTest : public Testing::SceneTest {
protected:
    // The template names this material by path, so the file is written before any load.
    SpinBlurDataTest() { assets.Write("materials/Blur.json", R"({"color": [0.2, 0.2, 0.2, 1]})"); }

    // The text is spliced straight after the component's type, so `fields` must be empty or begin
    // with a comma.
    std::shared_ptr<const Platform::ObjectTemplate> Load(const std::string& fields) {
        assets.Write("Rotor.json", R"({"components": [
            {"type": "MeshFilter", "_shape": "box", "_size": [5, 0.05, 0.3]},
            {"type": "SimpleSpinBlur")" +
                                       fields + "}]}");
        // The library is made after the file is written and is kept by the fixture, so it outlives
        // this call along with the template it returned.
        library = std::make_unique<Platform::TemplateLibrary>(assets.Root());
        return library->Load("Rotor.json");
    }

    // Declared before the library, so the folder is destroyed after it.
    Testing::TempAssets assets;
    std::unique_ptr<Platform::TemplateLibrary> library;
};

TEST_F(SpinBlurDataTest, EveryFieldIsAuthoredUnderItsOwnName) {
    Platform::SceneObject& object = scene.Instantiate(*Load(R"(,
        "shutterSpeed": 3, "Samples": 5,
        "SSB_Material": {"material": "materials/Blur.json"}, "alphaOffset": -0.1,
        "advancedSettings": {"enableGPUInstancing": true, "subMaterialIndex": 2,
                             "unitLocalScale": true, "AngularVelocityCutoff": 7.5})"));
    const auto& blur = *object.GetComponent<SimpleSpinBlur>();
    EXPECT_EQ(blur.shutterSpeed, 3);
    EXPECT_EQ(blur.Samples, 5);
    // Asserted and not just expected, because the next line reads through the pointer.
    ASSERT_NE(blur.SSB_Material, nullptr);
    EXPECT_EQ(blur.SSB_Material->Name(), "Blur");
    EXPECT_FLOAT_EQ(blur.alphaOffset, -0.1f);
    EXPECT_TRUE(blur.advancedSettings.enableGPUInstancing);
    EXPECT_EQ(blur.advancedSettings.subMaterialIndex, 2);
    EXPECT_TRUE(blur.advancedSettings.unitLocalScale);
    EXPECT_FLOAT_EQ(blur.advancedSettings.AngularVelocityCutoff, 7.5f);
}

// Bad values, each with what the message must name.
struct BadBlurCase {
    const char* fields;
    // A part of the error text that tells the refused field apart from the others.
    const char* named;
};

class SpinBlurBadDataTest : public SpinBlurDataTest,
                            public ::testing::WithParamInterface<BadBlurCase> {};

// Added to the cases about other fields, so that a missing material cannot be what the error is
// about.
constexpr const char* WithMaterial = R"(, "SSB_Material": {"material": "materials/Blur.json"})";

// The first two cases show that an absent material and an explicit null are both refused with the
// same field name. The others carry one bad value each.
INSTANTIATE_TEST_SUITE_P(
    Fields, SpinBlurBadDataTest,
    ::testing::Values(BadBlurCase{"", "field SSB_Material"},
                      BadBlurCase{R"(, "SSB_Material": null)", "field SSB_Material"},
                      BadBlurCase{R"(, "Samples": 0)", "field Samples"},
                      BadBlurCase{R"(, "shutterSpeed": 0)", "field shutterSpeed"},
                      BadBlurCase{R"(, "advancedSettings": {"AngularVelocityCutoff": -1})",
                                  "AngularVelocityCutoff"},
                      BadBlurCase{R"(, "advancedSettings": {"subMaterialIndex": -1})",
                                  "subMaterialIndex"}));

TEST_P(SpinBlurBadDataTest, IsRefusedNamingTheFileComponentAndField) {
    const std::string fields = GetParam().fields;
    // Empty fields count as a material case, because leaving the material out is the very thing
    // tested. Appending it would make that template valid.
    const bool materialCase = fields.empty() || fields.find("SSB_Material") != std::string::npos;
    try {
        Load(materialCase ? fields : fields + WithMaterial);
        // A load that succeeds throws nothing, so it must fail here or the test would pass without
        // checking a message.
        FAIL() << "loaded";
    } catch (const Platform::DataError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Rotor.json"));
        EXPECT_THAT(error.what(), HasSubstr("SimpleSpinBlur"));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().named));
    }
}

// The shipped helicopters spinning their rotors at the shipped 15 degrees a frame.
class ShippedRotorBlurTest : public Testing::SceneTest,
                             public ::testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(Templates, ShippedRotorBlurTest,
                         ::testing::Values("helicopter/Helicopter.json",
                                           "helicopter/HelicopterWithAuthoredLadder.json"));

TEST_P(ShippedRotorBlurTest, BothRotorsBlurOverTheSolidBladeWithoutAllocating) {
    Platform::TemplateLibrary library(SKYHOIST_ASSETS);
    Platform::SceneObject& helicopter = scene.Instantiate(*library.Load(GetParam()));
    // Enough frames to fill the four-frame history and get past the first-frame setup.
    RunFrames(30);

    // Holds the addresses of the components' own pointers, which stay valid while the helicopter
    // lives, for the comparison after the loop.
    std::vector<const Platform::MaterialPtr*> blurMaterials;
    for (const char* path : {"Body/Model/Main Rotor", "Body/Model/Tail Rotor"}) {
        SCOPED_TRACE(path);
        Platform::Transform* rotorTransform = helicopter.GetTransform().Find(path);
        ASSERT_NE(rotorTransform, nullptr);
        const Platform::SceneObject& rotorObject = rotorTransform->GetSceneObject();
        const auto* rotorBlur = rotorObject.GetComponent<SimpleSpinBlur>();
        ASSERT_NE(rotorBlur, nullptr);
        ASSERT_NE(rotorBlur->SSB_Material, nullptr);
        blurMaterials.push_back(&rotorBlur->SSB_Material);
        EXPECT_FLOAT_EQ(rotorBlur->SSB_Material->GetColor().a, 0.25f);
        EXPECT_TRUE(rotorBlur->SSB_Material->IsInstancingEnabled());
        const auto& solid = rotorObject.GetComponent<Platform::MeshRenderer>()->Materials();
        ASSERT_EQ(solid.size(), 1u);
        // The blur writes its alpha into its material, so sharing one with the mesh renderer would
        // fade the solid blade as well.
        EXPECT_NE(solid.front(), rotorBlur->SSB_Material);
        EXPECT_FLOAT_EQ(solid.front()->GetColor().a, 1.0f) << "the solid blade faded too";

        // Both rotors queue into the same scene list, so each one's copies are picked out by
        // material.
        std::vector<const FrameMeshDraw*> copies;
        for (const FrameMeshDraw& draw : Platform::FrameDraws::Of(scene).Items()) {
            if (draw.material == rotorBlur->SSB_Material) {
                copies.push_back(&draw);
            }
        }
        ASSERT_EQ(copies.size(), 9u);
        // The helicopter turned the rotor earlier in this frame's updates.
        EXPECT_TRUE(SameRotation(RotationOf(copies.back()->matrix), rotorTransform->GetRotation()));
        // Four frames of history hold three gaps of 15 degrees.
        EXPECT_NEAR(
            Platform::Angle(RotationOf(copies.front()->matrix), RotationOf(copies.back()->matrix)),
            45.0f, 0.1f);
    }
    // With one shared material, the filter above would have found 18 copies for each rotor.
    EXPECT_NE(*blurMaterials[0], *blurMaterials[1]);

    // Counting starts after the warm-up, so what the load and the first frames allocate is left
    // out.
    Testing::AllocationCounter counter;
    RunFrames(120);
    EXPECT_EQ(counter.Count(), 0u);
    // Nine copies from each of two rotors, so the frames counted did draw their blur.
    EXPECT_EQ(Platform::FrameDraws::Of(scene).Items().size(), 18u);
}

}  // namespace
