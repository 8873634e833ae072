// One tween step with every tween running: the facility's cost per frame.
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/time/Tweens.h"

#include <benchmark/benchmark.h>

namespace {

// Long enough never to end while the benchmark runs.
constexpr float Forever = 1.0e7f;

template <class StartTween>
void AdvanceRunningTweens(benchmark::State& state, StartTween start) {
    Platform::Engine engine;
    Platform::Scene& scene = engine.GetScene();
    Platform::Tweens tweens{scene};
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        start(tweens, scene.CreateObject("Crate").GetTransform(), static_cast<float>(i));
    }
    engine.RunFrame(1.0f / 60.0f);  // start values read: every tween is running
    for (auto _ : state) {
        tweens.OnTweenStep();
    }
    benchmark::DoNotOptimize(scene.Roots().back()->GetPosition());
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_AdvancePositionTweens(benchmark::State& state) {
    AdvanceRunningTweens(state, [](Platform::Tweens& tweens, Platform::Transform& t, float i) {
        tweens.Move(t, Platform::Vec3{i, 10.0f, 100.0f}, Forever);
    });
}
BENCHMARK(BM_AdvancePositionTweens)->Arg(100)->Arg(1000);

void BM_AdvanceAxisTweens(benchmark::State& state) {
    AdvanceRunningTweens(state, [](Platform::Tweens& tweens, Platform::Transform& t, float i) {
        tweens.MoveAxis(t, Platform::WorldAxis::Z, i, Forever);
    });
}
BENCHMARK(BM_AdvanceAxisTweens)->Arg(100)->Arg(1000);

// The floor: the same transforms moved by a plain loop, no tween bookkeeping.
void BM_PlainPositionLoop(benchmark::State& state) {
    Platform::Engine engine;
    Platform::Scene& scene = engine.GetScene();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        scene.CreateObject("Crate");
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0e-6f;
        for (Platform::Transform* transform : scene.Roots()) {
            transform->SetPosition(Platform::Vec3{t, 10.0f * t, 100.0f * t});
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainPositionLoop)->Arg(100)->Arg(1000);

}  // namespace
