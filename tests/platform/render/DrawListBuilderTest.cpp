/*
 * Loads small stages from template text, builds the draw list for them and checks what lands in
 * each of its parts: opaque and translucent meshes, particles, lines, rings, shadows and the
 * camera. The fixture keeps one builder and one list, and every build refills that list, so a test
 * can change the scene, build again and compare. Particles need a frame to run before they can
 * show, while meshes handed over for a single frame must be given after the last frame has run and
 * before the build. The last test checks that repeated builds stop allocating.
 */
#include "platform/data/TemplateLibrary.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/FrameDraws.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/view/Camera.h"
#include "platform/view/DebugShapes.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Platform::Color;
using Platform::DrawList;
using Platform::Vec2;
using Platform::Vec3;

Platform::Mat4 Mat4Identity() { return Platform::Mat4{1.0f}; }

// A mesh object: `extra` adds fields such as a position or "active": false.
std::string Mesh(const std::string& name, const std::string& extra,
                 const std::string& material = "Solid", const std::string& renderer = "",
                 const std::string& shape = "box") {
    // `extra` follows the closing quote of the name and `renderer` follows the materials array, so
    // when not empty each must start with a comma. The size is the same for every mesh made here,
    // and later tests rely on its width of 2.
    return R"({"name": ")" + name + "\"" + extra +
           R"(, "components": [{"type": "MeshFilter", "_shape": ")" + shape +
           R"(", "_size": [2, 1, 0.5]}, {"type": "MeshRenderer", "_materials": [{"material": "materials/)" +
           material + R"(.json"}])" + renderer + "}]}";
}

// A camera at z = -10 looking down +z, and whatever `children` the test needs.
std::string Stage(const std::vector<std::string>& children) {
    // The text is left open after the camera; each child then brings its own leading comma, so an
    // empty list of children still gives valid JSON.
    std::string text = R"({"name": "Stage", "children": [
        {"name": "Eye", "tag": "MainCamera", "position": [0, 0, -10], "components": [
            {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.5, "farClipPlane": 200}]})";
    for (const std::string& child : children) {
        text += ", " + child;
    }
    return text + "]}";
}

class DrawListBuilderTest : public Testing::SceneTest {
protected:
    // Both materials are written before any stage refers to them. Alpha decides the list: Solid
    // has 1 and is drawn opaque, Glass has 0.5 and is drawn translucent.
    DrawListBuilderTest() {
        assets.Write("materials/Solid.json", R"({"color": [0.2, 0.4, 0.6, 1]})");
        assets.Write("materials/Glass.json", R"({"color": [1, 1, 1, 0.5]})");
    }

    // The library stays in the fixture after loading, so a test can fetch further materials from
    // the same assets.
    Platform::SceneObject& Load(const std::vector<std::string>& children) {
        assets.Write("Stage.json", Stage(children));
        library.emplace(assets.Root());
        return scene.Instantiate(*library->Load("Stage.json"));
    }

    Platform::SceneObject& Find(Platform::SceneObject& stage, const std::string& path) {
        Platform::Transform* found = stage.GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found->GetSceneObject();
    }

    // Returns the fixture's own list, so a reference from an earlier call shows the newer contents
    // after the next one. Tests read the result and `list` interchangeably.
    const DrawList& Build(Vec2 screen = {1080.0f, 1920.0f}) {
        builder.Build(scene, screen, list);
        return list;
    }

    Testing::TempAssets assets;
    std::optional<Platform::TemplateLibrary> library;
    Platform::DrawListBuilder builder;
    DrawList list;
};

TEST_F(DrawListBuilderTest, DrawsEnabledRenderersWithAFilterOnActiveObjectsOnly) {
    // Only Crate meets every condition. Each of the others fails one: an inactive parent, a
    // disabled renderer, no mesh filter, or an empty material slot.
    Platform::SceneObject& stage = Load({
        Mesh("Crate", R"(, "position": [1, 2, 3])"),
        R"({"name": "Hidden", "active": false, "children": [)" + Mesh("Inside", "") + "]}",
        Mesh("Switched Off", "", "Solid", R"(, "_enabled": false)"),
        R"({"name": "No Filter", "components": [{"type": "MeshRenderer", "_materials": [{"material": "materials/Solid.json"}]}]})",
        R"({"name": "Empty Slot", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer", "_materials": [null]}]})",
    });

    ASSERT_EQ(Build().opaque.size(), 1u);
    const Platform::MeshDraw& crate = list.opaque.front();
    EXPECT_EQ(crate.color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_TRUE(list.translucent.empty());
    // The unit box's far corner lands on the crate's: its position plus half its size.
    const glm::vec4 corner = crate.model * glm::vec4{0.5f, 0.5f, 0.5f, 1.0f};
    // The crate is at (1, 2, 3) and half its size is (1, 0.5, 0.25), which gives (2, 2.5, 3.25).
    EXPECT_NEAR(glm::distance(Vec3{corner}, Vec3{2.0f, 2.5f, 3.25f}), 0.0f, 1e-5f);

    // What changes at run time shows in the next frame's list.
    Find(stage, "Crate").GetComponent<Platform::MeshRenderer>()->SetEnabled(false);
    Find(stage, "Switched Off").GetComponent<Platform::MeshRenderer>()->SetEnabled(true);
    Find(stage, "Hidden").SetActive(true);
    std::vector<Vec3> drawnAt;
    for (const Platform::MeshDraw& draw : Build().opaque) {
        drawnAt.push_back(Vec3{draw.model[3]});
    }
    // The two objects switched on have no position of their own and stand at the origin; the
    // crate, now disabled, would have shown up at (1, 2, 3).
    EXPECT_EQ(drawnAt, (std::vector<Vec3>{Vec3{0.0f}, Vec3{0.0f}}));
}

TEST_F(DrawListBuilderTest, TranslucentMeshesComeAfterOpaqueOnesFarToNear) {
    // The glass objects are listed near, far, middle, so neither the stage's order nor its reverse
    // would pass for a sort by depth.
    Platform::SceneObject& stage = Load({
        Mesh("Near", R"(, "position": [0, 0, 0])", "Glass"),
        Mesh("Far", R"(, "position": [0, 0, 20])", "Glass"),
        Mesh("Wall", R"(, "position": [0, 0, 30])"),
        Mesh("Middle", R"(, "position": [3, 0, 5])", "Glass"),
    });
    const auto depthsOf = [](const std::vector<Platform::MeshDraw>& draws) {
        std::vector<float> depths;
        for (const Platform::MeshDraw& draw : draws) {
            // GLM matrices are stored by column, and the fourth column holds the translation.
            depths.push_back(draw.model[3].z);
        }
        return depths;
    };

    Build();
    EXPECT_EQ(depthsOf(list.opaque), std::vector<float>{30.0f});
    EXPECT_EQ(depthsOf(list.translucent), (std::vector<float>{20.0f, 5.0f, 0.0f}));
    // Depth is measured from the camera, not from the world's origin: from z = -10 to z = 20 is
    // 30.
    EXPECT_NEAR(list.translucent.front().depth, 30.0f, 1e-4f);

    // Seen from the other side, the order turns round.
    Platform::Transform& eye = Find(stage, "Eye").GetTransform();
    // From z = 40 and turned half round, the camera is 40, 35 and 20 away from the objects at z =
    // 0, 5 and 20.
    eye.SetPosition({0.0f, 0.0f, 40.0f});
    eye.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    EXPECT_EQ(depthsOf(Build().translucent), (std::vector<float>{0.0f, 5.0f, 20.0f}));

    // A renderer's own copy of a material fading to opaque moves it to the opaque list.
    Find(stage, "Middle")
        .GetComponent<Platform::MeshRenderer>()
        ->InstanceMaterial(0)
        ->SetColor(Color{1.0f});
    // Near and Far use the same Glass file and stay translucent, because the colour was set on
    // Middle's copy alone. The opaque list now holds Middle and the wall.
    EXPECT_EQ(depthsOf(Build().translucent), (std::vector<float>{0.0f, 20.0f}));
    EXPECT_EQ(list.opaque.size(), 2u);
}

// The list's camera puts world points on the very pixels the game's own
// screen mapping does (the pointer, screen tests), whatever the screen's shape.
TEST_F(DrawListBuilderTest, CameraMatricesAgreeWithTheCamerasScreenMapping) {
    Platform::SceneObject& stage = Load({});
    Platform::Transform& eye = Find(stage, "Eye").GetTransform();
    // The eye is moved off the axes and turned about all three of them, so a swapped axis or a
    // wrong rotation order would move the points.
    eye.SetPosition({3.0f, 18.0f, -22.0f});
    eye.SetLocalEulerAngles({35.0f, 20.0f, 5.0f});
    const Platform::Camera& camera = *Find(stage, "Eye").GetComponent<Platform::Camera>();
    const Vec3 points[] = {{0, 0, 0}, {4, 9, -4}, {-6, 0, 12}, {10, 2, 30}};
    for (const Vec2& screen : {Vec2{270, 480}, Vec2{1920, 1080}}) {
        // WorldToScreenPoint is given no screen size, so the engine has to be told the same one
        // that is passed to the build; otherwise the two mappings would use different aspect
        // ratios.
        engine.SetScreenSize(screen);
        const DrawList& drawn = Build(screen);
        ASSERT_TRUE(drawn.camera.hasCamera);
        for (const Vec3& point : points) {
            SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << " point " << point.x
                                            << "," << point.y << "," << point.z);
            const glm::vec4 clip =
                drawn.camera.projection * drawn.camera.view * glm::vec4{point, 1.0f};
            // Dividing by w gives coordinates from -1 to 1 across the view. The checks below map
            // them to pixels: 0 on a screen 1920 wide becomes (0 + 1) * 0.5 * 1920 = 960.
            const Vec3 ndc = Vec3{clip} / clip.w;
            const Vec3 expected = camera.WorldToScreenPoint(point);
            // The tolerance is one percent of the screen, which is 2.7 pixels at a width of 270.
            EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * screen.x, expected.x, 0.01f * screen.x);
            EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * screen.y, expected.y, 0.01f * screen.y);
            EXPECT_NEAR(clip.w, expected.z, 1e-3f);  // depth in front of the camera
        }
    }
    // The near and far planes bound the depth range.
    eye.SetPosition(Vec3{0.0f});
    eye.SetLocalEulerAngles(Vec3{0.0f});
    const DrawList& drawn = Build();
    // The distances are the eye's nearClipPlane and farClipPlane. Depth runs from -1 to 1, as in
    // OpenGL, and not from 0 to 1.
    for (const auto& [distance, ndcZ] : {std::pair{0.5f, -1.0f}, std::pair{200.0f, 1.0f}}) {
        const glm::vec4 clip =
            drawn.camera.projection * drawn.camera.view * glm::vec4{0.0f, 0.0f, distance, 1.0f};
        EXPECT_NEAR(clip.z / clip.w, ndcZ, 1e-4f) << distance;
    }
}

TEST_F(DrawListBuilderTest, OnlyAMainCameraThatIsOnCounts) {
    Platform::SceneObject& stage = Load({
        R"({"name": "Side", "position": [50, 0, 0], "components": [{"type": "Camera"}]})",
    });
    Find(stage, "Eye").GetComponent<Platform::Camera>()->SetEnabled(false);
    EXPECT_FALSE(Build().camera.hasCamera);  // the untagged camera is no stand-in
    // The tag is read at build time, so changing it is enough to make this the main camera. The
    // disabled Eye still carries the same tag and must be passed over.
    Find(stage, "Side").SetTag("MainCamera");
    EXPECT_TRUE(Build().camera.hasCamera);
    EXPECT_EQ(list.camera.position, (Vec3{50.0f, 0.0f, 0.0f}));
}

TEST_F(DrawListBuilderTest, ParticlesAndLinesAreDrawnInTheWorld) {
    // With no speed, equal sizes and equal start and end colours, the particles look the same at
    // any age, so the checks need not know how much time has passed.
    Platform::SceneObject& stage = Load({
        R"({"name": "Sparks", "position": [0, 1, 0], "components": [{"type": "ParticleSystem",
            "_rateOverTime": 0, "_burstCount": 4, "_maxParticles": 4, "_startSpeed": [0, 0],
            "_startSize": [0.5, 0.5], "_startColor": {"r": 1, "g": 0.5, "b": 0, "a": 1},
            "_endColor": {"r": 1, "g": 0.5, "b": 0, "a": 1}}]})",
        Mesh("Rung", R"(, "position": [0, 5, 0], "children": [{"name": "Rope", "components": [
            {"type": "LineShape", "start": [-1, 0, 0], "end": [-1, 1, 0], "thickness": 0.03}]}])"),
        R"({"name": "Tracer", "position": [0, 0, 9], "components": [{"type": "LineShape"}]})",
    });
    // The burst is emitted while the frame runs; without it there would be no particles to draw.
    RunFrame();

    ASSERT_EQ(Build().particles.size(), 4u);
    for (const Platform::ParticleDraw& particle : list.particles) {
        EXPECT_EQ(particle.position, (Vec3{0.0f, 1.0f, 0.0f}));
        EXPECT_FLOAT_EQ(particle.size, 0.5f);
        EXPECT_EQ(particle.color, (Color{1.0f, 0.5f, 0.0f, 1.0f}));
    }
    ASSERT_EQ(list.lines.size(), 2u);
    // A rope takes its rung's colour and hangs from the rung's place.
    EXPECT_EQ(list.lines[0].start, (Vec3{-1.0f, 5.0f, 0.0f}));
    EXPECT_EQ(list.lines[0].end, (Vec3{-1.0f, 6.0f, 0.0f}));
    EXPECT_EQ(list.lines[0].color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    // The tracer gives neither end nor start, so its line begins at the object's own position.
    EXPECT_EQ(list.lines[1].start, (Vec3{0.0f, 0.0f, 9.0f}));
    EXPECT_EQ(list.lines[1].color.a, 1.0f);

    // A system switched off keeps its particles but shows none.
    Find(stage, "Sparks").GetComponent<Platform::ParticleSystem>()->SetEnabled(false);
    EXPECT_TRUE(Build().particles.empty());
}

TEST_F(DrawListBuilderTest, ObjectsAboveTheGroundCastShadowsThatFadeWithHeight) {
    // Only Low and High should cast a shadow. Buried is below the ground, Floor is a plane at
    // height 0, and the Glass object is translucent.
    Load({
        Mesh("Low", R"(, "position": [1, 0.5, 2])"),
        Mesh("High", R"(, "position": [-3, 10, 4])"),
        Mesh("Buried", R"(, "position": [0, -1, 0])"),
        Mesh("Floor", "", "Solid", "", "plane"),
        Mesh("Glass", R"(, "position": [0, 3, 0])", "Glass"),
    });
    const auto& shadows = Build().shadows;
    ASSERT_EQ(shadows.size(), 2u);
    // The shadow lies straight below its object: x and z are kept and the height becomes 0.
    EXPECT_EQ(shadows[0].centre, (Vec3{1.0f, 0.0f, 2.0f}));
    EXPECT_EQ(shadows[1].centre, (Vec3{-3.0f, 0.0f, 4.0f}));
    EXPECT_FLOAT_EQ(shadows[0].radius, 1.0f);  // half the crate's width
    // The heights are 0.5 and 10; the higher object's shadow is weaker but has not yet faded out.
    EXPECT_GT(shadows[0].strength, shadows[1].strength);
    EXPECT_GT(shadows[1].strength, 0.0f);
}

TEST_F(DrawListBuilderTest, EveryMaterialDrawsItsSubMeshAndTheLastOneRepeats) {
    // The flag has four materials for two sub-meshes, so materials 2 and 3 both fall on sub-mesh
    // 1. Opaque draws are then the flag's materials 0 and 3 and the box's first; translucent ones
    // are the flag's material 2 and the box's second.
    Load({
        R"({"name": "Flag", "components": [{"type": "MeshFilter", "_shape": "custom",
            "_vertices": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]],
            "_triangles": [0, 2, 1, 0, 3, 2], "_subMeshSizes": [3, 3]},
            {"type": "MeshRenderer", "_materials": [{"material": "materials/Solid.json"}, null,
                {"material": "materials/Glass.json"}, {"material": "materials/Solid.json"}]}]})",
        R"({"name": "Coated", "position": [0, 3, 0], "components": [{"type": "MeshFilter"},
            {"type": "MeshRenderer", "_materials": [{"material": "materials/Solid.json"},
                {"material": "materials/Glass.json"}]}]})",
    });
    Build();
    // The flag: sub-mesh 0 opaque, 1 skipped (an empty slot), then the last one twice.
    ASSERT_EQ(list.opaque.size(), 3u);
    ASSERT_EQ(list.translucent.size(), 2u);
    const Platform::MeshDraw& first = list.opaque[0];
    // A draw names a range of its mesh's indices: sub-mesh 0 covers indices 0 to 2, and sub-mesh 1
    // covers 3 to 5.
    EXPECT_EQ(std::pair(first.firstIndex, first.indexCount), std::pair(0u, 3u));
    const Platform::MeshDraw& fourth = list.opaque[1];
    EXPECT_EQ(fourth.mesh, first.mesh);
    EXPECT_EQ(std::pair(fourth.firstIndex, fourth.indexCount), std::pair(3u, 3u));
    // Both draws share one mesh id, and the mesh behind it keeps all six indices; the range alone
    // picks the sub-mesh.
    EXPECT_EQ(builder.Meshes().Data(first.mesh).indices.size(), 6u);
    // The box: a solid draw and a translucent coat over it, both of the whole mesh,
    // and one shadow between them (the custom flag casts none).
    EXPECT_EQ(list.opaque[2].indexCount, 0u);
    // Flag and box both stand at z = 0, so neither is farther along the view, and the box's coat
    // comes after the flag's just as its object does.
    EXPECT_EQ(list.translucent.back().mesh, list.opaque[2].mesh);
    EXPECT_EQ(list.shadows.size(), 1u);
}

TEST_F(DrawListBuilderTest, MeshesDrawnForOneFrameShowInThatFrameOnly) {
    Platform::SceneObject& stage = Load({Mesh("Crate", R"(, "position": [0, 2, 0])")});
    auto& filter = *Find(stage, "Crate").GetComponent<Platform::MeshFilter>();
    // Asking for the shared mesh gives the filter a mesh object, and from then on the crate is
    // drawn with it. That is why the crate and its copy have the same mesh id below.
    const Platform::MeshPtr mesh = filter.SharedMesh();
    const auto glass = library->LoadMaterial("materials/Glass.json");
    const auto solid = library->LoadMaterial("materials/Solid.json");
    auto& draws = Platform::FrameDraws::Of(scene);
    // The quaternion is written with w first, so 1, 0, 0, 0 is no rotation.
    draws.DrawMesh(mesh, Vec3{0.0f, 0.0f, 5.0f}, Platform::Quat{1.0f, 0.0f, 0.0f, 0.0f}, glass);
    draws.DrawMesh(mesh, Platform::TRS(Vec3{1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, Vec3{2.0f}), solid);
    // This call and the next two must be dropped without an error; any one of them kept would
    // raise the opaque count above two.
    draws.DrawMesh(mesh, Mat4Identity(), solid, 1);  // no such sub-mesh
    draws.DrawMesh(nullptr, Mat4Identity(), solid);  // no mesh
    draws.DrawMesh(mesh, Mat4Identity(), nullptr);   // no material

    Build();
    ASSERT_EQ(list.translucent.size(), 1u);
    EXPECT_EQ(Vec3{list.translucent[0].model[3]}, (Vec3{0.0f, 0.0f, 5.0f}));
    ASSERT_EQ(list.opaque.size(), 2u) << "the crate itself and one copy";
    // The first column's x is the scale given to TRS, which tells the copy from the crate, whose
    // width there is also 2 but which comes first in the list.
    EXPECT_EQ(list.opaque[1].model[0][0], 2.0f);
    EXPECT_EQ(list.opaque[1].mesh, list.opaque[0].mesh) << "the crate draws its mesh object";
    EXPECT_EQ(list.shadows.size(), 1u) << "copies cast no shadow";

    // Running a frame empties the queue, so anything handed over before it would not reach a later
    // build.
    RunFrame();
    EXPECT_TRUE(draws.Items().empty()) << "a new frame forgets the last one's draws";
    EXPECT_EQ(Build().opaque.size(), 1u);
}

// Ten scales of 10000 pass every per-object check but multiply past float range, so
// what stands under them has no finite place in the world.
std::string UnderOverflowingScales(const std::string& object) {
    std::string text = object;
    // Ten levels multiply to 1e40, past the float limit of about 3.4e38; nine would give 1e36 and
    // still fit.
    for (int i = 0; i < 10; ++i) {
        text = R"({"name": "Huge", "scale": [10000, 10000, 10000], "children": [)" + text + "]}";
    }
    return text;
}

bool Finite(const Platform::Mat4& m) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // False for NaN as well as for both infinities, so one such entry among the sixteen
            // rejects the matrix.
            if (!std::isfinite(m[column][row])) {
                return false;
            }
        }
    }
    return true;
}

// Such objects reached the window with matrices and points that were not finite. They
// are left out; everything else draws as before.
TEST_F(DrawListBuilderTest, WhatHasNoFinitePlaceIsLeftOutOfTheList) {
    // Lost holds something for every part of the list: an opaque mesh, a translucent one, a line,
    // a ring and particles. Kept stands beside them to show that leaving those out does not
    // disturb the rest.
    Platform::SceneObject& stage = Load({
        UnderOverflowingScales(R"({"name": "Lost", "children": [)" + Mesh("Crate", "") + ", " +
                               Mesh("Pane", "", "Glass") +
                               R"(, {"name": "Marks", "components": [{"type": "LineShape"},
                                  {"type": "RingShape"}, {"type": "ParticleSystem",
                                  "_rateOverTime": 0, "_burstCount": 3}]}]})"),
        Mesh("Kept", R"(, "position": [0, 2, 0])"),
        UnderOverflowingScales(R"({"name": "Lost Eye", "tag": "MainCamera",
                                   "components": [{"type": "Camera"}]})"),
    });
    // Lets the particle system emit its burst, since an empty particle list would otherwise prove
    // nothing.
    RunFrame();
    const Platform::MeshPtr mesh =
        Find(stage, "Kept").GetComponent<Platform::MeshFilter>()->SharedMesh();
    // A matrix handed over directly has no object behind it, so the builder has to check this path
    // too. It is added after the frame has run, or it would already be forgotten.
    Platform::Mat4 lost{1.0f};
    lost[0][0] = std::numeric_limits<float>::infinity();
    Platform::FrameDraws::Of(scene).DrawMesh(mesh, lost,
                                             library->LoadMaterial("materials/Solid.json"));

    Build();
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(Vec3{list.opaque[0].model[3]}, (Vec3{0.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(list.translucent.empty());
    EXPECT_EQ(list.shadows.size(), 1u) << "the kept crate's";
    EXPECT_TRUE(list.lines.empty());
    EXPECT_TRUE(list.rings.empty());
    EXPECT_TRUE(list.particles.empty());
    // Lost Eye is tagged as a main camera too, but Eye is enabled and has a finite place, so there
    // is still a view.
    EXPECT_TRUE(list.camera.hasCamera);

    // A main camera with no finite place sees nothing, rather than a view of NaN.
    Find(stage, "Eye").GetComponent<Platform::Camera>()->SetEnabled(false);
    Build();
    EXPECT_FALSE(list.camera.hasCamera);
    // The matrices must hold finite values even when there is no camera; any carried over from
    // Lost Eye would fail here.
    EXPECT_TRUE(Finite(list.camera.view) && Finite(list.camera.projection));
}

TEST_F(DrawListBuilderTest, ShapesTakeTheirOwnMaterialOrTheirMeshesColour) {
    Platform::SceneObject& stage = Load({
        R"({"name": "Marker", "position": [0, 0, 5], "rotation": [0, 90, 0], "components": [
            {"type": "RingShape", "radius": 1.5, "thickness": 0.2, "material": {"material": "materials/Glass.json"}},
            {"type": "LineShape", "end": [0, 2, 0]}]})",
        Mesh("Crate", R"(, "position": [0, 1, 0], "children": [{"name": "Bar", "components": [
            {"type": "LineShape"}, {"type": "RingShape"}]}])"),
    });
    (void)stage;
    Build();
    ASSERT_EQ(list.rings.size(), 2u);
    const Platform::RingDraw& marker = list.rings[0];
    EXPECT_EQ(marker.centre, (Vec3{0, 0, 5}));
    // A turn of 90 degrees about y takes the local x axis (1, 0, 0) to (0, 0, -1).
    EXPECT_NEAR(glm::distance(marker.across, Vec3{0, 0, -1}), 0.0f, 1e-5f)
        << "turned with its object";
    EXPECT_EQ(marker.radius, 1.5f);
    EXPECT_EQ(marker.thickness, 0.2f);
    EXPECT_EQ(marker.color, (Color{1, 1, 1, 0.5f}));
    const Color solid{0.2f, 0.4f, 0.6f, 1.0f};
    // Bar has neither a material nor a mesh of its own, so the colour comes from Crate's Solid
    // material one level up.
    EXPECT_EQ(list.rings[1].color, solid) << "the parent's mesh colour";
    ASSERT_EQ(list.lines.size(), 2u);
    EXPECT_NE(list.lines[0].color, solid) << "a line with neither keeps the plain colour";
    EXPECT_EQ(list.lines[1].color, solid);
}

TEST_F(DrawListBuilderTest, DebugShapesAreDrawnOnlyWhileShown) {
    Load({});
    const auto drawShapes = [] {
        Platform::DebugShapes::SetColor({1, 0, 0, 1});
        Platform::DebugShapes::DrawWireBox({0, 1, 0}, {2, 2, 2});
        Platform::DebugShapes::DrawSphere({3, 0, 0}, 0.25f);
    };
    // Called while drawing is off: these shapes must be discarded, not kept until drawing is
    // switched on.
    drawShapes();
    EXPECT_TRUE(Build().lines.empty());
    EXPECT_TRUE(list.opaque.empty());

    Platform::DebugShapes::SetDrawing(true);
    drawShapes();
    Build();
    // The switch is static and outlives the test, so it is turned off before the first ASSERT,
    // which could leave the test early. The build has to come before it, while the shapes are
    // still shown.
    Platform::DebugShapes::SetDrawing(false);
    ASSERT_EQ(list.lines.size(), 12u) << "a box's edges";
    float length = 0.0f;
    for (const Platform::LineDraw& line : list.lines) {
        length += glm::distance(line.start, line.end);
        EXPECT_EQ(line.color, (Color{1, 0, 0, 1}));
    }
    // A box has twelve edges, each 2 long here, which makes 24; a diagonal or an edge drawn twice
    // would change the sum.
    EXPECT_NEAR(length, 24.0f, 1e-4f);
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(Vec3{list.opaque[0].model[3]}, (Vec3{3, 0, 0}));
    EXPECT_EQ(list.opaque[0].model[0][0], 0.5f) << "the unit sphere's diameter is 1";
    EXPECT_TRUE(list.shadows.empty());
}

TEST_F(DrawListBuilderTest, SteadyFramesBuildTheListWithoutAllocating) {
    std::vector<std::string> children;
    for (int i = 0; i < 20; ++i) {
        const std::string at = R"(, "position": [)" + std::to_string(i) + ", 1, 0]";
        // Every third box is Glass: numbers 0 to 18 make 7, which leaves 13 Solid. Odd numbers are
        // capsules, so the list mixes both shapes with both materials.
        children.push_back(Mesh("Box " + std::to_string(i), at, i % 3 ? "Solid" : "Glass", "",
                                i % 2 ? "capsule" : "box"));
    }
    children.push_back(R"({"name": "Sparks", "components": [{"type": "ParticleSystem",
        "_rateOverTime": 100, "_maxParticles": 30}]})");
    children.push_back(R"({"name": "Line", "components": [{"type": "LineShape"}]})");
    Platform::SceneObject& stage = Load(children);
    Platform::Transform& eye = Find(stage, "Eye").GetTransform();
    // Vectors keep their capacity between builds, so these frames do the growing. The particle
    // system can reach its limit of 30 meanwhile, at 100 a second.
    for (int frame = 0; frame < 60; ++frame) {
        RunFrame();
        Build();  // every vector reaches its size
    }

    // Created after the warm-up, so only what follows is counted. The loop calls the builder
    // without running frames, which keeps the engine's own allocations out of the count.
    Testing::AllocationCounter counter;
    for (int frame = 0; frame < 120; ++frame) {
        // The camera swings round, so the translucent order keeps changing.
        eye.SetPosition({10.0f * std::sin(0.1f * static_cast<float>(frame)), 2.0f, -10.0f});
        builder.Build(scene, {1080.0f, 1920.0f}, list);
    }
    EXPECT_EQ(counter.Count(), 0u);
    // Guards against a count of zero that came from drawing nothing: all twenty boxes are still
    // listed after the last build.
    EXPECT_EQ(list.opaque.size() + list.translucent.size(), 20u);
    EXPECT_FALSE(list.particles.empty());
}

}  // namespace
