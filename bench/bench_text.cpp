// Text on screen, CPU side: baking the font once at start-up, and a frame of
// the frame-time overlay (its figures added and formatted, five rows of label
// and value laid out over a panel and turned into triangles).
#include "platform/diagnostics/FrameTimeText.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/TextGeometry.h"
#include "platform/render/TextList.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BakeFontAtlas(benchmark::State& state) {
    for (auto _ : state) {
        const Platform::FontAtlas atlas;
        benchmark::DoNotOptimize(atlas.Pixels().data());
    }
}
BENCHMARK(BM_BakeFontAtlas)->Unit(benchmark::kMillisecond);

void BM_OverlayFrame(benchmark::State& state) {
    const Platform::FontAtlas atlas;
    Platform::FrameTimeText text;
    Platform::TextList list;
    Platform::TextGeometry geometry;
    Platform::FrameTimings timings;
    timings.physicsSimulation = 0.0012;
    timings.updates = 0.0004;
    const float size = 28.0f;
    for (auto _ : state) {
        text.Add(timings, 0.002, 1.0 / 60.0);
        list.Clear();
        list.AddPanel({14.0f, 14.0f}, {330.0f, 180.0f}, Platform::Color{0.0f, 0.0f, 0.0f, 0.6f});
        for (std::size_t row = 0; row < Platform::FrameTimeText::RowCount; ++row) {
            const float top = 25.0f + 33.0f * static_cast<float>(row);
            list.AddText(Platform::FrameTimeText::Label(row), {25.0f, top}, size,
                         Platform::Color{1.0f});
            const std::string_view value = text.Value(row);
            list.AddText(value, {330.0f - atlas.TextWidth(value, size), top}, size,
                         Platform::Color{1.0f});
        }
        geometry.Build(list, atlas);
        benchmark::DoNotOptimize(geometry.Vertices().data());
    }
    state.counters["vertices"] = static_cast<double>(geometry.Vertices().size());
}
BENCHMARK(BM_OverlayFrame);

}  // namespace
