// The animation pose step of a crowd: 50 characters of 15 bones, each cross-fading
// between two clips keyed 30 times a second, against the same sampling written into a flat
// array of poses with no scene. Rigs, IK and the ragdoll mapper join the crowd as further
// stages of Crowd::Step, each measured against the floor.
#include "bench/FlatPoseFloor.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipBinding.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"
#include "tests/platform/animation/AnimatorTestSupport.h"
#include "tests/support/SwingClip.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::ClipPtr;

constexpr int Characters = 50;
constexpr float FrameSeconds = 1.0f / 60.0f;
// So long that the fade is still running however long the benchmark runs.
constexpr float EndlessFade = 1.0e6f;

std::vector<std::string> BonePaths() {
    std::vector<std::string> paths{"Hips", "Hips/Spine", "Hips/Spine/Chest"};
    for (const char* side : {"L", "R"}) {
        const std::string arm = std::string{"Hips/Spine/Chest/Arm."} + side;
        paths.insert(paths.end(), {arm, arm + "/Forearm", arm + "/Forearm/Hand"});
        const std::string leg = std::string{"Hips/Thigh."} + side;
        paths.insert(paths.end(), {leg, leg + "/Shin", leg + "/Shin/Foot"});
    }
    return paths;
}

ClipPtr MakeClip(const std::string& name, float length, float phase) {
    return Testing::SwingClip(name, length, phase, BonePaths());
}

std::shared_ptr<const Platform::ObjectTemplate> MakeCharacter(const std::vector<ClipPtr>& clips) {
    return Testing::MakeCharacter({.clips = clips});
}

// A scene of characters, each in the middle of a cross-fade from Idle into Walk.
struct Crowd {
    Platform::Engine engine;
    Platform::Scene& scene = engine.GetScene();
    std::vector<ClipPtr> clips{MakeClip("Idle", 2.0f, 0.0f), MakeClip("Walk", 1.0f, 1.0f)};

    Crowd() {
        const auto character = MakeCharacter(clips);
        for (int i = 0; i < Characters; ++i) {
            scene.Instantiate(*character, Platform::Vec3{static_cast<float>(i), 0, 0},
                              Platform::Quat{1, 0, 0, 0});
        }
        engine.RunFrame(FrameSeconds);
        for (int i = 0; i < Characters; ++i) {
            scene.Roots()[static_cast<std::size_t>(i)]
                ->GetSceneObject()
                .GetComponent<Platform::Animator>()
                ->CrossFade("Walk", EndlessFade);
        }
        engine.RunFrame(FrameSeconds);
    }

    // The per-frame work measured: the pose step, so far.
    void Step() { scene.RunPoseStep(); }
};

void BM_CrowdPoseStep(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) {
        crowd.Step();
    }
    benchmark::DoNotOptimize(crowd.scene.Roots().front()->Find("Hips")->GetLocalRotation());
    state.counters["per_character"] = benchmark::Counter(
        Characters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdPoseStep)->Repetitions(9)->ReportAggregatesOnly(true);

// The floor: the same keys of the same clip sampled and blended into an array of poses,
// with the same time keeping, and no scene, transforms or bindings.
void BM_FlatPoseSampling(benchmark::State& state) {
    Bench::SampleIntoFlatPoses(state, *MakeClip("Walk", 1.0f, 1.0f), Characters, FrameSeconds,
                               EndlessFade);
    state.counters["per_character"] = benchmark::Counter(
        Characters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FlatPoseSampling)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
