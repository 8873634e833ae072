// The rotor blur's work in a frame: the shipped helicopter's two rotors turning
// 15 degrees a frame, each drawing its nine copies, against the same frame with
// both blurs switched off. The frame runs the whole engine, the ladder's physics
// included; the difference is the blurs' cost.
#include "helicopter/PlayerInput.h"
#include "helicopter/SimpleSpinBlur.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/render/FrameDraws.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;

void RunRotorFrames(benchmark::State& state, bool withBlur) {
    Platform::Engine engine;
    Platform::Scene& scene = engine.GetScene();
    Platform::TemplateLibrary library(SKYHOIST_ASSETS_DIR);
    Platform::SceneObject& object = scene.Instantiate(*library.Load("helicopter/Helicopter.json"));
    object.GetComponent<Skyhoist::PlayerInput>()->SetEnabled(false);
    std::vector<Skyhoist::SimpleSpinBlur*> blurs;
    object.GetComponentsInChildren(blurs);
    for (Skyhoist::SimpleSpinBlur* blur : blurs) {
        blur->SetEnabled(withBlur);
    }
    for (int frame = 0; frame < 30; ++frame) {
        engine.RunFrame(FrameSeconds);
    }
    for (auto _ : state) {
        engine.RunFrame(FrameSeconds);
    }
    state.counters["copies"] = static_cast<double>(Platform::FrameDraws::Of(scene).Items().size());
}

void BM_RotorBlurFrame(benchmark::State& state) { RunRotorFrames(state, true); }
void BM_RotorBlurFrameWithoutBlur(benchmark::State& state) { RunRotorFrames(state, false); }

BENCHMARK(BM_RotorBlurFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RotorBlurFrameWithoutBlur)->Unit(benchmark::kMicrosecond);

}  // namespace
