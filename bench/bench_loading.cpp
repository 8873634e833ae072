// Start-up costs: reading the game's scene with its first level from the data
// files, copying a template of 100 objects, and reading ever larger level files, which
// must cost time in proportion to their size.
#include "platform/data/TemplateLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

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

// A level of `count` objects side by side in one list, each with a pose: about 100
// bytes an object, so 100,000 objects make a 10 MB file.
std::filesystem::path WriteWideLevel(int count) {
    const auto folder = std::filesystem::temp_directory_path() / "skyhoist-bench-loading";
    std::filesystem::create_directories(folder);
    const auto file = folder / ("wide-" + std::to_string(count) + ".json");
    std::ofstream out(file);
    out << R"({"name": "Wide", "children": [)";
    for (int i = 0; i < count; ++i) {
        out << (i ? ",\n" : "\n") << R"(  {"name": "Unit )" << i << R"(", "position": [)" << i % 97
            << ".25, 0, " << i / 97 << R"(.5], "rotation": [0, )" << i % 360
            << R"(, 0], "scale": [1, 1, 1]})";
    }
    out << "\n]}\n";
    return file;
}

void BM_LoadWideLevel(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto file = WriteWideLevel(count);
    for (auto _ : state) {
        Platform::TemplateLibrary library{file.parent_path()};
        benchmark::DoNotOptimize(library.Load(file));
    }
    state.counters["objects"] = count;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    std::filesystem::remove(file);
}
// The root takes one place of the file's 100,000 objects.
BENCHMARK(BM_LoadWideLevel)->Arg(999)->Arg(9'999)->Arg(99'999)->Unit(benchmark::kMillisecond);

}  // namespace
