// The engine's cost per component per frame, against the limit: a plain loop
// of virtual calls over the very same component objects.
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Counter : public Platform::Component {
public:
    int ticks = 0;

    // Public so that the plain loop can call it the way the engine does; kept
    // out of line so that the compiler cannot fold the call into that loop.
    [[gnu::noinline]] void OnUpdate() override { benchmark::DoNotOptimize(++ticks); }
};

std::vector<Counter*> FillScene(Platform::Engine& engine, int count) {
    std::vector<Counter*> counters;
    for (int i = 0; i < count; ++i) {
        counters.push_back(&engine.GetScene().CreateObject("Counter").AddComponent<Counter>());
    }
    engine.RunFrame(1.0f / 60.0f);  // first-frame calls
    return counters;
}

void BM_EngineFrame(benchmark::State& state) {
    Platform::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    FillScene(engine, count);
    for (auto _ : state) {
        engine.RunFrame(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000);

void BM_PlainVirtualLoop(benchmark::State& state) {
    Platform::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    const std::vector<Counter*> counters = FillScene(engine, count);
    for (auto _ : state) {
        for (Counter* counter : counters) {
            counter->OnUpdate();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000);

}  // namespace
