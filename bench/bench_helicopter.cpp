// The helicopter's own work in a frame of play: the shipped helicopter with its
// built ladder, ten waiting soldiers' call-in-help spheres within reach of the
// root's search (on another layer, so none is taken), two physics steps of
// searches, the rotors, the model's height and the two broadcasts. The frame
// runs the whole engine, so the ladder's physics is in the figure too.
#include "helicopter/Helicopter.h"
#include "helicopter/PlayerInput.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;

void AddWaitingSpheres(Platform::Scene& scene, Platform::Vec3 around, int layer) {
    for (int i = 0; i < 10; ++i) {
        Platform::SceneObject& sphere = scene.CreateObject("Waiting");
        sphere.SetLayer(layer);
        sphere.GetTransform().SetPosition(
            around + Platform::Vec3{0.4f * static_cast<float>(i) - 2.0f, -8.0f, 0.0f});
        sphere.AddComponent<Platform::SphereCollider>().SetRadius(0.5f);
    }
}

void RunHelicopterFrames(benchmark::State& state, bool withHelicopter) {
    Platform::Engine engine;
    Platform::Scene& scene = engine.GetScene();
    Platform::TemplateLibrary library(SKYHOIST_ASSETS_DIR);
    Platform::SceneObject& object = scene.Instantiate(*library.Load("helicopter/Helicopter.json"));
    object.GetComponent<Skyhoist::PlayerInput>()->SetEnabled(false);
    object.GetComponent<Skyhoist::Helicopter>()->SetEnabled(withHelicopter);
    // Layer 11 is not searched, so the spheres are tested and never taken.
    AddWaitingSpheres(scene, object.GetTransform().Find("Body")->GetPosition(), 11);
    for (int frame = 0; frame < 30; ++frame) {
        engine.RunFrame(FrameSeconds);
    }
    for (auto _ : state) {
        engine.RunFrame(FrameSeconds);
    }
}

// Against the same frame with the helicopter switched off: the difference is its cost.
void BM_HelicopterFrame(benchmark::State& state) { RunHelicopterFrames(state, true); }
void BM_HelicopterFrameWithoutHelicopter(benchmark::State& state) {
    RunHelicopterFrames(state, false);
}

BENCHMARK(BM_HelicopterFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HelicopterFrameWithoutHelicopter)->Unit(benchmark::kMicrosecond);

}  // namespace
