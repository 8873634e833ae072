// Building the frame's draw list from the shipped game two seconds in (the
// helicopter, its ladder, a soldier on it and the first enemies, every body
// of 30 mesh parts), and turning its shadows, lines and particles into
// triangles: the CPU half of a drawn frame. Against it, the game's own frame in
// the same scene, which every drawn frame also runs.
#include "platform/data/TemplateLibrary.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/FlatGeometry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace {

struct ShippedGame {
    Platform::Engine engine;
    Platform::TemplateLibrary library{SKYHOIST_ASSETS_DIR};

    ShippedGame() {
        const auto scene =
            library.Load(std::filesystem::path{SKYHOIST_ASSETS_DIR} / "scenes" / "Game.json");
        engine.GetScene().Instantiate(*scene);
        for (int frame = 0; frame < 120; ++frame) {
            engine.RunFrame(1.0f / 60.0f);
        }
    }
};

void BM_BuildDrawList(benchmark::State& state) {
    ShippedGame game;
    Platform::DrawListBuilder builder;
    Platform::DrawList list;
    for (auto _ : state) {
        builder.Build(game.engine.GetScene(), {1080.0f, 1920.0f}, list);
        benchmark::DoNotOptimize(list.opaque.data());
    }
    state.counters["meshes"] = static_cast<double>(list.opaque.size() + list.translucent.size());
}
BENCHMARK(BM_BuildDrawList);

void BM_FlatGeometry(benchmark::State& state) {
    ShippedGame game;
    Platform::DrawListBuilder builder;
    Platform::DrawList list;
    builder.Build(game.engine.GetScene(), {1080.0f, 1920.0f}, list);
    std::vector<Platform::FlatVertex> vertices;
    for (auto _ : state) {
        vertices.clear();
        Platform::FlatGeometry::Shadows(list, vertices);
        Platform::FlatGeometry::Lines(list, vertices);
        Platform::FlatGeometry::Particles(list, vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices.size());
}
BENCHMARK(BM_FlatGeometry);

void BM_GameFrame(benchmark::State& state) {
    ShippedGame game;
    for (auto _ : state) {
        game.engine.RunFrame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_GameFrame);

}  // namespace
