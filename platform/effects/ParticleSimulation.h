#pragma once

#include "platform/scene/FrameSystem.h"

#include <span>
#include <vector>

namespace Platform {

class ParticleSystem;
class Scene;

// The scene's particle service (`scene.GetService<ParticleSimulation>()`): at the end of
// each frame, after destruction, it steps every enabled particle system by the frame's
// game time, so particles leave from where their emitters ended the frame and the window
// draws this frame's state. Systems join while enabled.
class ParticleSimulation final : public FrameSystem {
public:
    explicit ParticleSimulation(Scene& scene);
    ~ParticleSimulation() override;
    ParticleSimulation(const ParticleSimulation&) = delete;
    ParticleSimulation& operator=(const ParticleSimulation&) = delete;

    void Join(ParticleSystem& system);
    void Leave(ParticleSystem& system);
    // The enabled systems, in the order they joined: what the window draws.
    std::span<ParticleSystem* const> Systems() const { return _systems; }

    void OnFrameEnd() override;

private:
    Scene& _scene;
    std::vector<ParticleSystem*> _systems;
};

}  // namespace Platform
