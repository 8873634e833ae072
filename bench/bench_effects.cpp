// The particle step of a busy level: 20 effects of 100 live particles each, moving
// emitters, gravity and a size curve; one frame step of the scene's particle service.
#include "platform/effects/ParticleSimulation.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds one particle effect template in memory, sets 20 copies of it in a scene and times the
// particle service's frame-end step over them. Whole engine frames run only beforehand, to fill
// the pools; the timed loop then moves the emitters and calls the service directly, so the rest of
// the frame stays out of the figure.
constexpr float FrameSeconds = 1.0f / 60.0f;

// An effect that holds its pool full: 100 particles a second living a second each.
std::shared_ptr<const Platform::ObjectTemplate> BusyEffect() {
    // The lookup is dereferenced at once, so the component must be registered under this name.
    const Platform::ComponentType& type =
        *Platform::ComponentRegistry::Instance().Find("ParticleSystem");
    // At 100 particles a second and 0.99 s of life, about 99 are alive at a time, just under the
    // cap of 100.
    const std::vector<std::pair<std::string, Platform::FieldValue>> fields{
        {"_maxParticles", {100}},
        {"_rateOverTime", {100.0f}},
        {"_startLifetime", {Platform::Vec2{0.99f, 0.99f}}},
        {"_startSpeed", {Platform::Vec2{1.0f, 4.0f}}},
        {"_coneAngle", {40.0f}},
        {"_gravity", {Platform::Vec3{0.0f, -9.8f, 0.0f}}},
        {"_sizeOverLifetime",
         {Platform::FloatCurve{{{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -2.0f, 0.0f}}}}},
        {"_randomSeed", {11}}};
    Platform::ComponentRecipe recipe{&type, {}};
    for (const auto& [name, value] : fields) {
        recipe.values.emplace_back(type.FindField(name), value);
    }
    Platform::TemplateNode root{.name = "Effect"};
    root.components.push_back(std::move(recipe));
    return std::make_shared<const Platform::ObjectTemplate>("Effect", std::move(root));
}

void BM_ParticleFrameStep(benchmark::State& state) {
    Platform::Engine engine;
    Platform::Scene& scene = engine.GetScene();
    const auto effect = BusyEffect();
    std::vector<Platform::Transform*> emitters;
    for (int i = 0; i < 20; ++i) {
        emitters.push_back(&scene.Instantiate(*effect).GetTransform());
    }
    // 90 frames are 1.5 s, longer than the 0.99 s a particle lives, so births and deaths balance
    // before timing starts.
    for (int frame = 0; frame < 90; ++frame) {
        engine.RunFrame(FrameSeconds);  // every pool fills
    }
    auto& simulation = scene.GetService<Platform::ParticleSimulation>();
    float t = 0.0f;
    int particles = 0;
    for (auto _ : state) {
        t += FrameSeconds;
        for (std::size_t i = 0; i < emitters.size(); ++i) {
            // One unit apart in x, each emitter advances 5 / 60, about 0.083 units, an iteration.
            emitters[i]->SetPosition({static_cast<float>(i), 2.0f, 5.0f * t});
        }
        simulation.OnFrameEnd();
        benchmark::ClobberMemory();
    }
    // Counted once, after the loop: the items figure multiplies this last count by the iterations,
    // which holds only while the pools stay steady.
    for (const Platform::ParticleSystem* system : simulation.Systems()) {
        particles += system->ParticleCount();
    }
    state.counters["particles"] = particles;
    state.SetItemsProcessed(state.iterations() * particles);
}
BENCHMARK(BM_ParticleFrameStep)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
