#pragma once

#include "platform/animation/FloatCurve.h"
#include "platform/effects/Particle.h"
#include "platform/effects/ParticleColor.h"
#include "platform/effects/ParticleRandom.h"
#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/scene/Component.h"

#include <span>
#include <vector>

namespace Platform {

class ParticleSimulation;

// A particle effect simulated on the CPU from authored emitter settings. Particles live in
// world space, so a moving emitter leaves a trail, and in a pool of `_maxParticles` made
// when the system is created: a full pool emits nothing more, and no frame allocates.
// The scene's ParticleSimulation steps it once a frame while it is enabled; a disabled
// system keeps its particles, frozen and undrawn.
//
// Play, Stop and Clear act on this system and on every system below its object, shown or
// hidden, the way an effect made of several emitters is started as one.
class ParticleSystem : public Component {
public:
    // The largest pool one system may have.
    static constexpr int MaxPoolSize = 1000;

    // Starts a new emission cycle from its beginning; particles in flight carry on.
    // A system already playing is left alone.
    void Play();
    // Emission stops; particles in flight live out their lives.
    void Stop();
    // Removes every particle in flight; emission goes on if playing.
    void Clear();

    // Emitting: between Play and Stop, or the end of a cycle that does not loop.
    bool IsPlaying() const { return _playing; }
    // This system or one below it is playing or still has particles in flight.
    bool IsAlive() const;
    int ParticleCount() const { return _liveCount; }
    // The live particles, valid until the next frame step or Play, Stop or Clear.
    std::span<const Particle> Particles() const { return {_pool.data(), Count()}; }
    int PoolSize() const { return static_cast<int>(_pool.size()); }

    // One frame step: ages and moves the particles, then emits what the step owes.
    // The scene's ParticleSimulation calls it; a step that is not positive does nothing.
    void Simulate(float deltaTime);

    static void DeclareFields(FieldDeclarations<ParticleSystem>& fields);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayThis();
    std::size_t Count() const { return static_cast<std::size_t>(_liveCount); }
    void MakePool();

    void AgeParticles(float deltaTime);
    void EmitOverStep(float deltaTime, Vec3 from, Vec3 to);
    void EmitBetween(float begin, float length, float deltaTime, Vec3 from, Vec3 to);
    // One particle born `at` seconds into a step of `deltaTime`, along the emitter's path.
    void EmitOne(float at, float deltaTime, Vec3 from, Vec3 to);
    void Advance(Particle& particle, float seconds) const;
    void Remove(std::size_t index);

    // Authored settings.
    bool _playOnAwake = true;
    bool _loop = true;
    float _duration = 5.0f;
    float _rateOverTime = 10.0f;
    int _burstCount = 0;
    int _maxParticles = 100;
    Vec2 _startLifetime{1.0f, 1.0f};
    Vec2 _startSpeed{5.0f, 5.0f};
    Vec2 _startSize{1.0f, 1.0f};
    FloatCurve _sizeOverLifetime;
    ParticleColor _startColor;
    ParticleColor _endColor;
    Vec3 _gravity{0.0f};
    float _coneAngle = 25.0f;
    float _shapeRadius = 0.0f;
    int _randomSeed = 0;

    // Run-time state.
    std::vector<Particle> _pool;
    int _liveCount = 0;
    ParticleRandom _random;
    ParticleSimulation* _simulation = nullptr;
    Vec3 _lastEmitterPosition{0.0f};
    Quat _emitterRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _cycleTime = 0.0f;
    float _emitDebt = 0.0f;
    bool _playing = false;
    bool _burstDue = false;
};

}  // namespace Platform
