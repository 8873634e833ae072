#include "platform/effects/ParticleSimulation.h"

#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/time/FrameClock.h"

#include <algorithm>

namespace Platform {

ParticleSimulation::ParticleSimulation(Scene& scene) : _scene(scene) { _scene.AddSystem(*this); }

ParticleSimulation::~ParticleSimulation() { _scene.RemoveSystem(*this); }

// The list keeps its capacity, so a hit effect shown and hidden again and again
// allocates only the first time.
void ParticleSimulation::Join(ParticleSystem& system) { _systems.push_back(&system); }

// Stepping a system calls no game code, so nothing leaves while the list is walked.
void ParticleSimulation::Leave(ParticleSystem& system) { std::erase(_systems, &system); }

void ParticleSimulation::OnFrameEnd() {
    const float deltaTime = _scene.Time().DeltaTime();
    for (ParticleSystem* system : _systems) {
        system->Simulate(deltaTime);
    }
}

}  // namespace Platform
