// A full ladder of soldiers at work: 10 copies of the shipped soldier template hanging
// from rungs and firing at one enemy, or searching every frame with none in reach. One
// whole frame per iteration: the state machines, the bullets' flight and hit tests, the
// ragdoll physics and mapping, the animators and the IK.
#include "enemies/EnemyUnit.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "squad/SquadMember.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Soldiers = 10;
constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr int EnemyLayer = 13;

// An enemy that never falls, so every frame has a shot in flight.
class Target : public Skyhoist::EnemyUnit {
public:
    explicit Target(Platform::Transform& aim) {
        _aimablePosition.emplace_back(aim);
        _maxHealth = 1e6f;
        _currentHealth = 1e6f;
        _isHuman = false;
    }
};

struct Ladder {
    explicit Ladder(bool enemyInReach) : library(SKYHOIST_ASSETS_DIR) {
        const Platform::TemplatePtr soldier = library.Load("squad/Soldier.json");
        for (int i = 0; i < Soldiers; ++i) {
            const Platform::Vec3 at{1.5f * static_cast<float>(i), 0.0f, 0.0f};
            Platform::SceneObject& copy =
                scene.Instantiate(*soldier, at, Platform::Quat{1.0f, 0.0f, 0.0f, 0.0f});
            squad.push_back(copy.GetComponent<Skyhoist::SquadMember>());
            Platform::Transform& rung = scene.CreateObject("Rung").GetTransform();
            rung.SetPosition(at + Platform::Vec3{0.2f, 3.0f, 0.5f});
            rungs.push_back(&rung);
        }
        Platform::SceneObject& enemy = scene.CreateObject("Enemy");
        enemy.GetTransform().SetPosition({7.0f, 1.0f, enemyInReach ? 15.0f : 80.0f});
        Platform::SceneObject& body = scene.CreateObject("Body");
        body.GetTransform().SetParent(&enemy.GetTransform(), false);
        body.SetLayer(EnemyLayer);
        body.AddComponent<Platform::SphereCollider>().SetRadius(0.5f);
        enemy.AddComponent<Target>(body.GetTransform());
        engine.RunFrame(FrameSeconds);
        for (int i = 0; i < Soldiers; ++i) {
            squad[static_cast<std::size_t>(i)]->DetectedByHeli(*rungs[static_cast<std::size_t>(i)]);
        }
        for (int frame = 0; frame < 120; ++frame) {
            engine.RunFrame(FrameSeconds);  // jump, grab, settle, first shots
        }
    }

    Platform::TemplateLibrary library;
    Platform::Engine engine;
    Platform::Scene& scene = engine.GetScene();
    std::vector<Skyhoist::SquadMember*> squad;
    std::vector<Platform::Transform*> rungs;
};

void Frames(benchmark::State& state, bool enemyInReach) {
    Ladder ladder{enemyInReach};
    for (auto _ : state) {
        ladder.engine.RunFrame(FrameSeconds);
    }
    benchmark::DoNotOptimize(ladder.squad.front()->IsOnLadder());
    state.counters["per_soldier"] = benchmark::Counter(
        Soldiers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SoldiersShootingFrame(benchmark::State& state) { Frames(state, true); }
BENCHMARK(BM_SoldiersShootingFrame);

void BM_SoldiersSearchingFrame(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_SoldiersSearchingFrame);

}  // namespace
