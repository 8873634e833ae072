// Start-up costs: reading the game's scene with its first level from the data
// files, and copying a template of 100 objects.
#include "platform/Engine.h"
#include "platform/ObjectTemplate.h"
#include "platform/Scene.h"
#include "platform/data/TemplateLibrary.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LoadGameSceneWithFirstLevel(benchmark::State& state) {
    for (auto _ : state) {
        Platform::TemplateLibrary library{SKYHOIST_ASSETS_DIR};  // nothing cached
        Platform::Engine engine;
        engine.GetScene().Instantiate(*library.Load("scenes/Game.json"));
        benchmark::DoNotOptimize(engine.GetScene().ObjectCount());
    }
}
BENCHMARK(BM_LoadGameSceneWithFirstLevel)->Unit(benchmark::kMillisecond);

// One root, eleven waypoints and eight units under each: 100 objects.
Platform::ObjectTemplate HundredObjects() {
    Platform::TemplateNode root{.name = "Level"};
    for (int w = 0; w < 11; ++w) {
        Platform::TemplateNode waypoint{.name = "Waypoint " + std::to_string(w)};
        for (int u = 0; u < 8; ++u) {
            waypoint.children.push_back(
                {.name = "Unit " + std::to_string(u), .localPosition = {float(u), 0.0f, float(w)}});
        }
        root.children.push_back(std::move(waypoint));
    }
    return {"hundred", std::move(root)};
}

void BM_CopyHundredObjectTemplate(benchmark::State& state) {
    const Platform::ObjectTemplate original = HundredObjects();
    Platform::Engine engine;
    Platform::Scene& scene = engine.GetScene();
    for (auto _ : state) {
        scene.DestroyImmediate(scene.Instantiate(original));
    }
    state.counters["objects"] = 100;
}
BENCHMARK(BM_CopyHundredObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
