// The whole character pipeline of a busy hoist: 50 hanging soldiers of 15 bones, each frame
// cross-fading between two clips, turning its head and bending its left arm by two rigs,
// solving full-body IK with the right hand pinned to its ragdoll's, and mapping the ragdoll
// onto the body. Measured against the floor of sampling the same keys into a flat array of
// poses. The physics that would move the ragdolls is left out: a sway poses them by code,
// and is measured on its own so it can be taken off the frame's figure.
#include "bench/FlatPoseFloor.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/IKSolveSystem.h"
#include "tests/support/CharacterPipelineScene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Testing::CharacterPipelineScene;
using Testing::RagdollHand;

constexpr int Characters = 50;
constexpr float FrameSeconds = CharacterPipelineScene::FrameSeconds;

void PerCharacter(benchmark::State& state) {
    state.counters["per_character"] = benchmark::Counter(
        Characters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A frame of the pipeline: the ragdolls' new pose, then the pose step, the mappers' late
// update and the solve step.
void BM_CharacterPipelineFrame(benchmark::State& state) {
    CharacterPipelineScene crowd{Characters};
    float time = 0.0f;
    for (auto _ : state) {
        time += FrameSeconds;
        crowd.Sway(time, RagdollHand::PosedByCode);
        crowd.RunPipeline();
    }
    benchmark::DoNotOptimize(crowd.soldiers.front().root->Find("Body/Hips")->GetRotation());
    PerCharacter(state);
}
BENCHMARK(BM_CharacterPipelineFrame);

// The stand-in for the physics alone, to take off the frame above.
void BM_RagdollSway(benchmark::State& state) {
    CharacterPipelineScene crowd{Characters};
    float time = 0.0f;
    for (auto _ : state) {
        time += FrameSeconds;
        crowd.Sway(time, RagdollHand::PosedByCode);
    }
    PerCharacter(state);
}
BENCHMARK(BM_RagdollSway);

// The stages on their own, each over the state the stages before it leave. With the
// ragdolls still, the mapper and the solvers redo the same work every frame.
void BM_PipelinePoseStep(benchmark::State& state) {
    CharacterPipelineScene crowd{Characters};
    for (auto _ : state) {
        crowd.scene.RunPoseStep();
    }
    PerCharacter(state);
}
BENCHMARK(BM_PipelinePoseStep);

void BM_PipelineMapperLateUpdate(benchmark::State& state) {
    CharacterPipelineScene crowd{Characters};
    for (auto _ : state) {
        crowd.scene.RunLateUpdates();
    }
    PerCharacter(state);
}
BENCHMARK(BM_PipelineMapperLateUpdate);

void BM_PipelineSolveStep(benchmark::State& state) {
    CharacterPipelineScene crowd{Characters};
    Platform::IKSolveSystem& system = Platform::IKSolveSystem::Of(crowd.scene);
    for (auto _ : state) {
        system.OnPoseStep();  // back to the unsolved pose, as a frame does
        system.OnSolveStep();
    }
    PerCharacter(state);
}
BENCHMARK(BM_PipelineSolveStep);

// The floor: the keys of the clip being faded into, sampled and blended from the captured
// pose into an array of poses with the same time keeping, with no scene, transforms or
// bindings. The same loop as the animation benchmark's, over this crowd's clip.
void BM_FlatPoseSampling(benchmark::State& state) {
    Bench::SampleIntoFlatPoses(state, *Testing::PipelineClip("Walk", 1.0f, 1.0f), Characters,
                               FrameSeconds, CharacterPipelineScene::EndlessFade);
    PerCharacter(state);
}
BENCHMARK(BM_FlatPoseSampling);

}  // namespace
