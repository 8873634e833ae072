// The busiest waypoint: 20 soldiers hanging from the ladder of a flying helicopter and
// firing, 20 human enemies shooting back; and a guarded one: 10 soldiers against 10 human
// enemies, 6 gun turrets firing at the helicopter and a titan reaching for it. A whole frame per
// iteration, against the physics steps of a frame alone in the same scene: the difference is what
// the game's code, the animation and the IK cost on top of the physics.
#include "tests/support/BusyWaypointScene.h"

#include <benchmark/benchmark.h>

namespace {

using Testing::BusyWaypointMix;
using Testing::BusyWaypointScene;

constexpr BusyWaypointMix Guarded{.soldiers = 10, .humans = 10, .turrets = 6, .titan = true};

void Report(benchmark::State& state, const BusyWaypointScene& waypoint) {
    state.counters["hanging"] = waypoint.SoldiersHanging();
    state.counters["enemies"] = waypoint.EnemiesStanding();
    state.counters["soldier_shots"] = waypoint.SoldierShotsInFlight();
    state.counters["enemy_shots"] = waypoint.EnemyShotsInFlight();
    state.counters["guards"] = waypoint.GuardsStanding();
}

// Whole frames, with the share of each that the physics world's own work took inside
// those same frames (`frame_per_physics` is the whole frame against it).
void RunFrames(benchmark::State& state, BusyWaypointMix mix) {
    BusyWaypointScene waypoint{SKYHOIST_ASSETS_DIR, mix};
    double total = 0.0;
    double physics = 0.0;
    double stepCalls = 0.0;
    for (auto _ : state) {
        waypoint.RunFrame();
        const Platform::FrameTimings& timings = waypoint.engine.LastFrameTimings();
        total += timings.total;
        physics += timings.physicsSimulation;
        stepCalls += timings.physicsStepCalls;
    }
    Report(state, waypoint);
    state.counters["frame_per_physics"] = physics > 0.0 ? total / physics : 0.0;
    state.counters["step_calls_share"] = total > 0.0 ? stepCalls / total : 0.0;
}

void RunPhysicsStepsOnly(benchmark::State& state, BusyWaypointMix mix) {
    BusyWaypointScene waypoint{SKYHOIST_ASSETS_DIR, mix};
    for (auto _ : state) {
        waypoint.RunPhysicsStepsOfAFrame();
    }
    Report(state, waypoint);
}

void BM_BusyWaypointFrame(benchmark::State& state) { RunFrames(state, {}); }
BENCHMARK(BM_BusyWaypointFrame)->Unit(benchmark::kMicrosecond);

void BM_BusyWaypointPhysicsStepsOnly(benchmark::State& state) { RunPhysicsStepsOnly(state, {}); }
BENCHMARK(BM_BusyWaypointPhysicsStepsOnly)->Unit(benchmark::kMicrosecond);

void BM_GuardedWaypointFrame(benchmark::State& state) { RunFrames(state, Guarded); }
BENCHMARK(BM_GuardedWaypointFrame)->Unit(benchmark::kMicrosecond);

void BM_GuardedWaypointPhysicsStepsOnly(benchmark::State& state) {
    RunPhysicsStepsOnly(state, Guarded);
}
BENCHMARK(BM_GuardedWaypointPhysicsStepsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
