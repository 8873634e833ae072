// Drawing the busiest shipped level at phone size on this machine's GL (Mesa's
// software rasteriser in CI): level 10 flown by the autoplay pilot for seven seconds, to
// where its squad is aboard and both sides are firing; then that frame
// drawn again and again into a 1080x1920 offscreen picture, waiting for the GL
// to finish each one. With instancing (copies of one mesh in one draw call) and
// without it (a call per copy); the draw calls are counters.
#include "app/AutoPilot.h"
#include "app/LevelChoice.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"
#include "platform/window/GlRenderer.h"
#include "platform/window/OffscreenTarget.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr int Width = 1080;
constexpr int Height = 1920;
constexpr int BusyFrame = 420;

struct BusiestLevel {
    Platform::Engine engine;
    Platform::TemplateLibrary library{SKYHOIST_ASSETS_DIR};
    Runner::AutoPilot input{engine, Runner::AutoPilot::Style::Winning};

    BusiestLevel() {
        const std::filesystem::path assets{SKYHOIST_ASSETS_DIR};
        const auto scene = Runner::WithOnlyLevel(*library.Load(assets / "scenes" / "Game.json"),
                                                 library.Load(assets / "levels" / "Level10.json"));
        engine.SetScreenSize({static_cast<float>(Width), static_cast<float>(Height)});
        engine.SetInputSource(&input);
        engine.GetScene().Instantiate(*scene);
        for (int frame = 0; frame < BusyFrame; ++frame) {
            engine.RunFrame(1.0f / 60.0f);
        }
        engine.SetInputSource(nullptr);
    }
};

void BM_DrawBusiestLevel(benchmark::State& state) {
    BusiestLevel level;
    Platform::OffscreenTarget target{Width, Height};
    Platform::GlRenderer renderer{target.Dialect()};
    renderer.SetInstancing(state.range(0) != 0);
    Platform::DrawListBuilder builder;
    Platform::DrawList list;
    for (auto _ : state) {
        builder.Build(level.engine.GetScene(), level.engine.ScreenSize(), list);
        renderer.Draw(list, builder.Meshes(), Width, Height);
        target.Finish();
    }
    state.counters["draw_calls"] = renderer.DrawCalls();
    state.counters["meshes"] = static_cast<double>(list.opaque.size() + list.translucent.size());
}
BENCHMARK(BM_DrawBusiestLevel)
    ->ArgName("instancing")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
