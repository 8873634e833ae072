// A waypoint's worth of human enemies at work: 20 copies of the shipped template on a
// line, each with a soldier hanging in reach to fire at, and a camera that sees them
// all. One whole frame per iteration: search, facing, flight, hit tests, the animators
// and the arm rigs.
#include "enemies/EnemyHuman.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/view/Camera.h"
#include "squad/SquadMember.h"
#include "tests/support/TemplateTreeBuilder.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Enemies = 20;
constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr int RagdollLayer = 11;

// A bare soldier on the ladder: a head to aim at, and to one side the ball the search finds.
void PlaceSoldier(Platform::Scene& scene, Platform::Vec3 head) {
    Testing::TemplateTreeBuilder tree{"Soldier"};
    tree.At("Head");
    tree.Place("Catch", {2.0f, 0.0f, 0.0f});
    tree.At("Catch").layer = RagdollLayer;
    tree.AddComponent("Catch", "SphereCollider", {{"_radius", {0.3f}}});
    tree.AddComponent("", "SquadMember", {{"_headTransform", tree.Link("Head")}});
    Platform::SceneObject& copy = scene.Instantiate(*tree.Build());
    copy.GetTransform().SetPosition(head);
    copy.GetComponent<Skyhoist::SquadMember>()->SetIsOnLadder(true);
}

void BM_EnemyHumanShootingFrame(benchmark::State& state) {
    Platform::Engine engine;
    engine.SetScreenSize({1280.0f, 720.0f});
    Platform::Scene& scene = engine.GetScene();
    Platform::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0.0f, 4.0f, -25.0f});
    cameraObject.AddComponent<Platform::Camera>().SetFieldOfView(90.0f);

    Platform::TemplateLibrary library{SKYHOIST_ASSETS_DIR};
    const Platform::TemplatePtr enemy = library.Load("enemies/EnemyHuman.json");
    for (int i = 0; i < Enemies; ++i) {
        const float x = static_cast<float>(i - Enemies / 2);
        scene.Instantiate(*enemy).GetTransform().SetPosition({x, 0.0f, 0.0f});
        if (i % 5 == 0) {
            PlaceSoldier(scene, {x, 6.0f, 10.0f});
        }
    }
    for (int frame = 0; frame < 180; ++frame) {
        engine.RunFrame(FrameSeconds);  // targets found, shots flown and landed
    }
    for (auto _ : state) {
        engine.RunFrame(FrameSeconds);
    }
    state.counters["per_enemy"] = benchmark::Counter(
        Enemies, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnemyHumanShootingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
