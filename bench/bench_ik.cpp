// The solve step's cost per frame for a scene of characters, each with a full-body
// solver reaching with a hand and planting both feet, an aim solver up its spine, and a
// rig that turns its head and bends an arm: what a busy waypoint asks of the phone.
#include "platform/animation/AimIK.h"
#include "platform/animation/FullBodyIK.h"
#include "platform/animation/IKSolveSystem.h"
#include "platform/animation/MultiAimConstraint.h"
#include "platform/animation/Rig.h"
#include "platform/animation/TwoBoneIKConstraint.h"
#include "platform/scene/Engine.h"
#include "tests/platform/animation/BipedSkeleton.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using Bone = Platform::FullBodyIK::Bone;
using Effector = Platform::FullBodyIK::Effector;
using Platform::Transform;
using Platform::Vec3;

Transform& Point(Platform::Scene& scene, Vec3 position) {
    Transform& made = scene.CreateObject("Point").GetTransform();
    made.SetPosition(position);
    return made;
}

void AddCharacter(Platform::Scene& scene, Vec3 at) {
    const auto body = Testing::BipedSkeleton::Build(scene, at);
    auto& ik = body.AddFullBodyIK();
    const auto goal = [&](Effector effector, Vec3 position) {
        ik.GetEffector(effector).position = position;
        ik.GetEffector(effector).positionWeight = 1.0f;
    };
    goal(Effector::RightHand, at + Vec3{0.4f, 1.6f, 0.4f});
    goal(Effector::LeftFoot, body[Bone::LeftFoot].GetPosition() + Vec3{0.0f, 0.1f, 0.1f});
    goal(Effector::RightFoot, body[Bone::RightFoot].GetPosition());

    Transform& chest = body[Bone::Spine];
    Transform& muzzle = scene.CreateObject("Muzzle", &chest).GetTransform();
    muzzle.SetPosition(chest.GetPosition() + Vec3{0.0f, 0.0f, 0.3f});
    auto& aim = body.root->AddComponent<Platform::AimIK>();
    const std::array<Transform*, 2> chain{&body[Bone::Pelvis], &chest};
    const std::array<float, 2> weights{0.4f, 1.0f};
    aim.SetBones(chain, weights);
    aim.SetAimTransform(&muzzle);
    aim.SetTargetPosition(at + Vec3{6.0f, 8.0f, 10.0f});
    aim.SetWeight(0.7f);

    body.root->AddComponent<Platform::Rig>();
    Transform& rigObject = scene.CreateObject("Rig", &body.root->GetTransform()).GetTransform();
    auto& look = rigObject.GetSceneObject().AddComponent<Platform::MultiAimConstraint>();
    look.SetConstrainedObject(&body[Bone::Head]);
    look.AddSource(Point(scene, at + Vec3{-3.0f, 2.0f, 5.0f}));
    auto& reach = rigObject.GetSceneObject().AddComponent<Platform::TwoBoneIKConstraint>();
    reach.SetBones(&body[Bone::LeftUpperArm], &body[Bone::LeftForearm], &body[Bone::LeftHand]);
    reach.SetTarget(&Point(scene, at + Vec3{-0.4f, 1.2f, 0.3f}));
}

void BM_SolveStep(benchmark::State& state) {
    Platform::Engine engine;
    Platform::Scene& scene = engine.GetScene();
    for (int i = 0; i < state.range(0); ++i) {
        AddCharacter(scene, {2.0f * static_cast<float>(i), 0.0f, 0.0f});
    }
    engine.RunFrame(1.0f / 60.0f);
    Platform::IKSolveSystem& system = Platform::IKSolveSystem::Of(scene);
    for (auto _ : state) {
        system.OnPoseStep();  // back to the unsolved pose, as a frame does
        system.OnSolveStep();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SolveStep)->Arg(1)->Arg(10)->Arg(50)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
