// The engine's cost per component per frame, against the limit: a plain loop
// of virtual calls over the very same component objects.
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Public, so that the plain loop can call the update the way the engine does:
// through the base, with no idea which class it reaches.
class Ticker : public Platform::Component {
public:
    void OnUpdate() override = 0;
};

// Three classes with different bodies (so that they are not folded into one),
// mixed at random, keep the calls truly virtual: the compiler sees several
// overriders, and the branch predictor meets a game's mix of classes rather
// than one target.
template <int Step>
class Counter : public Ticker {
public:
    [[gnu::noinline]] void OnUpdate() override { benchmark::DoNotOptimize(_ticks += Step); }

private:
    int _ticks = 0;
};

// Components of the three classes in a shuffled order, created in that order,
// so the engine walks them in it too.
std::vector<Ticker*> FillScene(Platform::Engine& engine, int count) {
    std::vector<int> kinds;
    for (int i = 0; i < count; ++i) {
        kinds.push_back(i % 3);
    }
    std::shuffle(kinds.begin(), kinds.end(), std::mt19937{20240611u});
    std::vector<Ticker*> tickers;
    for (int kind : kinds) {
        Platform::SceneObject& object = engine.GetScene().CreateObject("Counter");
        Ticker* ticker = kind == 0   ? static_cast<Ticker*>(&object.AddComponent<Counter<1>>())
                         : kind == 1 ? static_cast<Ticker*>(&object.AddComponent<Counter<2>>())
                                     : static_cast<Ticker*>(&object.AddComponent<Counter<3>>());
        tickers.push_back(ticker);
    }
    engine.RunFrame(1.0f / 60.0f);  // first-frame calls
    return tickers;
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
    std::vector<Ticker*> tickers = FillScene(engine, count);
    // Whatever the optimiser learnt of the pointers while filling, it forgets here.
    benchmark::DoNotOptimize(tickers.data());
    benchmark::ClobberMemory();
    for (auto _ : state) {
        for (Ticker* ticker : tickers) {
            ticker->OnUpdate();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000);

}  // namespace
