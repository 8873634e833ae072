// One camera step of the shipped kind of rig: virtual cameras that aim and follow with
// damping, a brain on the main camera, and a shake listener; with and without a blend
// under way.
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraImpulseListener.h"
#include "platform/camera/CameraRig.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/view/Camera.h"
#include "platform/view/CameraImpulseSource.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

using namespace Platform;

struct Rig {
    explicit Rig(int cameras) {
        engine.SetScreenSize({540.0f, 960.0f});
        SceneObject& eye = scene.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<Camera>();
        brain = &eye.AddComponent<CameraBrain>();
        eye.AddComponent<CameraImpulseListener>();
        follow = &scene.CreateObject("Helicopter Agent").GetTransform();
        follow->SetPosition({0, 9, -4});
        lookAt = &scene.CreateObject("Enemy Agent").GetTransform();
        lookAt->SetPosition({0, -9, 16});
        for (int i = 0; i < cameras; ++i) {
            auto& shot =
                scene.CreateObject("Shot " + std::to_string(i)).AddComponent<VirtualCamera>();
            shot.SetFollow(follow);
            shot.SetLookAt(lookAt);
            shot.SetPriority(i);
            shot.Body().cameraDistance = 28.0f + static_cast<float>(i);
            shot.Body().screenPosition = {0.5f, 0.4f};
            shot.Body().damping = Vec3{0.3f};
        }
        shake = &scene.CreateObject("Shake").AddComponent<CameraImpulseSource>();
        engine.RunFrame(1.0f / 60.0f);
    }

    // Moves the targets as a flight does, then runs the camera step alone.
    void Step(float t) {
        follow->SetPosition({std::sin(t), 9.0f, t});
        lookAt->SetPosition({0.0f, -9.0f, 16.0f + t});
        rig.OnCameraStep();
    }

    Engine engine;
    Scene& scene = engine.GetScene();
    CameraRig& rig = scene.GetService<CameraRig>();
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    Transform* follow = nullptr;
    Transform* lookAt = nullptr;
    CameraImpulseSource* shake = nullptr;
};

void BM_CameraStepSteady(benchmark::State& state) {
    Rig rig{static_cast<int>(state.range(0))};
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0e-3f;
        rig.Step(t);
    }
    benchmark::DoNotOptimize(rig.camera->GetTransform().GetPosition());
}
BENCHMARK(BM_CameraStepSteady)->Arg(1)->Arg(4);

// A blend that never ends, with a shake held in the ring: the most a step does.
void BM_CameraStepBlendingAndShaking(benchmark::State& state) {
    Rig rig{static_cast<int>(state.range(0))};
    rig.brain->SetBlend(1.0e7f, Ease::InOutCubic);
    VirtualCamera& top = *rig.rig.Live();
    top.SetPriority(-1);  // another camera is live now, blended towards
    rig.engine.RunFrame(1.0f / 60.0f);
    rig.shake->Fire();
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0e-3f;
        rig.Step(t);
    }
    benchmark::DoNotOptimize(rig.camera->GetTransform().GetPosition());
}
BENCHMARK(BM_CameraStepBlendingAndShaking)->Arg(2)->Arg(4);

}  // namespace
