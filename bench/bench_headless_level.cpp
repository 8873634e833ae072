// The headless game in play, as the runner plays a soak: a shipped level from
// the start, flown by the autoplay pilot, at the runner's 1/60 s frames.
// Each iteration loads the level afresh (untimed) and plays a block of frames;
// the counters split a frame into the engine's steps, in milliseconds.
#include "app/AutoPilot.h"
#include "app/LevelChoice.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/diagnostics/FrameTimings.h"
#include "platform/maths/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr double FrameMilliseconds = 1000.0 / 60.0;
// Twenty seconds of play: the pilot fetches the squads and fights through the
// first waypoints, where the soldiers and enemies are.
constexpr int Frames = 1200;

struct Split {
    double physics = 0.0;
    double stepCalls = 0.0;
    double updates = 0.0;
    double animation = 0.0;
    double lateUpdates = 0.0;
    double total = 0.0;

    void Add(const Platform::FrameTimings& t) {
        physics += t.physicsSimulation;
        stepCalls += t.physicsStepCalls;
        updates += t.updates;
        animation += t.animation;
        lateUpdates += t.lateUpdates;
        total += t.total;
    }
};

// One level loaded as the runner loads it, the game's scene narrowed to it.
class PlayedLevel {
public:
    explicit PlayedLevel(int level) {
        const std::filesystem::path assets{SKYHOIST_ASSETS_DIR};
        const Platform::TemplatePtr only =
            _library.Load(assets / "levels" / ("Level" + std::to_string(level) + ".json"));
        Platform::Random::Seed(1);
        _engine.SetScreenSize({1080.0f, 1920.0f});  // the runner's headless screen
        _engine.SetInputSource(&_input);
        const auto load = [this, only, assets](Platform::Scene& scene, const std::string& name) {
            scene.Instantiate(
                *Runner::WithOnlyLevel(*_library.Load(assets / "scenes" / (name + ".json")), only));
        };
        _engine.SetSceneLoader(load);
        load(_engine.ReplaceScene("Game"), "Game");
    }

    void Play(int frames, Split& split) {
        for (int frame = 0; frame < frames; ++frame) {
            _engine.RunFrame(FrameSeconds);
            split.Add(_engine.LastFrameTimings());
        }
    }

private:
    Platform::Engine _engine;
    Platform::TemplateLibrary _library{SKYHOIST_ASSETS_DIR};
    Runner::AutoPilot _input{_engine, Runner::AutoPilot::Style::Winning};
};

void BM_PlayShippedLevel(benchmark::State& state) {
    Split split;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<PlayedLevel> level;
        level.emplace(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        level->Play(Frames, split);
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(state.iterations()) * Frames;
    const auto perFrame = [frames](double seconds) { return seconds * 1000.0 / frames; };
    state.counters["frame_ms"] = perFrame(split.total);
    state.counters["physics_ms"] = perFrame(split.physics);
    state.counters["step_calls_ms"] = perFrame(split.stepCalls);
    state.counters["updates_ms"] = perFrame(split.updates);
    state.counters["animation_ms"] = perFrame(split.animation);
    state.counters["late_ms"] = perFrame(split.lateUpdates);
    state.counters["x_real_time"] = FrameMilliseconds / perFrame(split.total);
}
BENCHMARK(BM_PlayShippedLevel)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(5)
    ->Arg(10)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
