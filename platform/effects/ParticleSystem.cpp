#include "platform/effects/ParticleSystem.h"

#include "platform/effects/ParticleSimulation.h"
#include "platform/maths/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(ParticleSystem, "ParticleSystem");

namespace {

// Float sums of frame steps fall a hair short of whole counts and cycle ends: within
// these of one, it is reached.
constexpr float CountTolerance = 1e-4f;
constexpr float TimeTolerance = 1e-5f;
// A step longer than several cycles of a looping system emits for this many at most;
// the pool would be full long before.
constexpr int MostCyclesPerStep = 8;
constexpr float MostSeconds = 100.0f;
constexpr float MostSpeed = 1000.0f;
constexpr float MostDistance = 1000.0f;

// Calls fn on every particle system on the object and below it, shown or hidden.
template <class Fn>
void ForEachSystemBelow(SceneObject& top, Fn fn) {
    top.ForEachInSubtree([&fn](SceneObject& object) {
        for (const auto& component : object.Components()) {
            if (auto* system = dynamic_cast<ParticleSystem*>(component.get())) {
                fn(*system);
            }
        }
    });
}

}  // namespace

void ParticleSystem::DeclareFields(FieldDeclarations<ParticleSystem>& fields) {
    fields.Add("_playOnAwake", &ParticleSystem::_playOnAwake);
    fields.Add("_loop", &ParticleSystem::_loop);
    fields.Add("_duration", &ParticleSystem::_duration).Range(0.05f, 1000.0f);
    fields.Add("_rateOverTime", &ParticleSystem::_rateOverTime).Range(0.0f, 10000.0f);
    fields.Add("_burstCount", &ParticleSystem::_burstCount)
        .Range(0.0f, static_cast<float>(MaxPoolSize));
    fields.Add("_maxParticles", &ParticleSystem::_maxParticles)
        .Range(1.0f, static_cast<float>(MaxPoolSize));
    fields.Add("_startLifetime", &ParticleSystem::_startLifetime)
        .Range(0.01f, MostSeconds)
        .Ordered();
    fields.Add("_startSpeed", &ParticleSystem::_startSpeed).Range(0.0f, MostSpeed).Ordered();
    fields.Add("_startSize", &ParticleSystem::_startSize).Range(0.0f, MostDistance).Ordered();
    fields.Add("_sizeOverLifetime", &ParticleSystem::_sizeOverLifetime);
    fields.AddRecord("_startColor", &ParticleSystem::_startColor, "ParticleColor");
    fields.AddRecord("_endColor", &ParticleSystem::_endColor, "ParticleColor");
    fields.Add("_gravity", &ParticleSystem::_gravity).Range(-MostSpeed, MostSpeed);
    fields.Add("_coneAngle", &ParticleSystem::_coneAngle).Range(0.0f, 180.0f);
    fields.Add("_shapeRadius", &ParticleSystem::_shapeRadius).Range(0.0f, MostDistance);
    fields.Add("_randomSeed", &ParticleSystem::_randomSeed).Range(0.0f, 1e8f);
}

void ParticleSystem::OnCreate() {
    // A seed of 0 takes one draw of the game's generator, so a seeded run repeats.
    const int seed =
        _randomSeed != 0 ? _randomSeed : Random::Range(1, std::numeric_limits<int>::max());
    _random.Seed(static_cast<std::uint32_t>(seed));
    MakePool();
}

void ParticleSystem::OnEnable() {
    _simulation = &GetScene().GetService<ParticleSimulation>();
    _simulation->Join(*this);
    _lastEmitterPosition = GetTransform().GetPosition();
    if (_playOnAwake) {
        PlayThis();
    }
}

void ParticleSystem::OnDisable() {
    if (_simulation) {
        _simulation->Leave(*this);
        _simulation = nullptr;
    }
}

void ParticleSystem::MakePool() {
    const auto size = static_cast<std::size_t>(std::clamp(_maxParticles, 1, MaxPoolSize));
    if (_pool.size() != size) {
        _pool.assign(size, Particle{});
        _liveCount = 0;
    }
}

void ParticleSystem::Play() {
    ForEachSystemBelow(GetSceneObject(), [](ParticleSystem& system) { system.PlayThis(); });
}

void ParticleSystem::PlayThis() {
    if (_playing) {
        return;
    }
    MakePool();
    _playing = true;
    _burstDue = true;
    _cycleTime = 0.0f;
    _emitDebt = 0.0f;
    // Moved and then played, as a hit effect is: no trail from where it was.
    _lastEmitterPosition = GetTransform().GetPosition();
}

void ParticleSystem::Stop() {
    ForEachSystemBelow(GetSceneObject(), [](ParticleSystem& system) { system._playing = false; });
}

void ParticleSystem::Clear() {
    ForEachSystemBelow(GetSceneObject(), [](ParticleSystem& system) { system._liveCount = 0; });
}

bool ParticleSystem::IsAlive() const {
    bool alive = false;
    ForEachSystemBelow(GetSceneObject(), [&alive](const ParticleSystem& system) {
        alive = alive || system._playing || system._liveCount > 0;
    });
    return alive;
}

void ParticleSystem::Simulate(float deltaTime) {
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) {
        return;
    }
    const Vec3 emitterPosition = GetTransform().GetPosition();
    AgeParticles(deltaTime);
    if (_playing) {
        _emitterRotation = GetTransform().GetRotation();
        EmitOverStep(deltaTime, _lastEmitterPosition, emitterPosition);
    }
    _lastEmitterPosition = emitterPosition;
}

void ParticleSystem::AgeParticles(float deltaTime) {
    // Backwards, so a removal moves in a particle already aged.
    for (std::size_t i = Count(); i-- > 0;) {
        Advance(_pool[i], deltaTime);
        if (_pool[i].age >= _pool[i].lifetime - TimeTolerance) {
            Remove(i);
        }
    }
}

// The step is cut at the ends of emission cycles: a burst comes at the start of each, the
// rate runs through it, and a cycle that does not loop ends the emission.
void ParticleSystem::EmitOverStep(float deltaTime, Vec3 from, Vec3 to) {
    float stepTime = 0.0f;
    for (int cycle = 0; cycle < MostCyclesPerStep && _playing && stepTime < deltaTime; ++cycle) {
        if (_burstDue) {
            _burstDue = false;
            for (int i = 0; i < _burstCount; ++i) {
                EmitOne(stepTime, deltaTime, from, to);
            }
        }
        const float length = std::min(deltaTime - stepTime, _duration - _cycleTime);
        EmitBetween(stepTime, length, deltaTime, from, to);
        stepTime += length;
        _cycleTime += length;
        if (_cycleTime >= _duration - TimeTolerance) {
            _cycleTime = 0.0f;
            _burstDue = _loop;
            _playing = _loop;
        }
    }
}

void ParticleSystem::EmitBetween(float begin, float length, float deltaTime, Vec3 from, Vec3 to) {
    if (_rateOverTime <= 0.0f || length <= 0.0f) {
        return;
    }
    const float debtBefore = _emitDebt;
    _emitDebt += _rateOverTime * length;
    const int due = static_cast<int>(std::floor(_emitDebt + CountTolerance));
    for (int k = 1; k <= due; ++k) {
        // When the owed count crossed k, within this part of the step.
        const float at =
            begin + std::clamp((static_cast<float>(k) - debtBefore) / _rateOverTime, 0.0f, length);
        EmitOne(at, deltaTime, from, to);
    }
    _emitDebt -= static_cast<float>(due);
}

void ParticleSystem::EmitOne(float at, float deltaTime, Vec3 from, Vec3 to) {
    if (Count() >= _pool.size()) {
        return;  // a full pool drops what it cannot hold
    }
    Particle& particle = _pool[Count()];
    const Vec3 origin = glm::mix(from, to, std::clamp(at / deltaTime, 0.0f, 1.0f));
    particle.position = origin + _random.InsideUnitSphere() * _shapeRadius;
    particle.velocity =
        _emitterRotation * _random.InCone(_coneAngle) * _random.Range(_startSpeed.x, _startSpeed.y);
    particle.lifetime = std::max(_random.Range(_startLifetime.x, _startLifetime.y), TimeTolerance);
    particle.startSize = _random.Range(_startSize.x, _startSize.y);
    particle.age = 0.0f;
    // Born part-way through the step, it lives only the rest of it.
    Advance(particle, deltaTime - at);
    if (particle.age < particle.lifetime - TimeTolerance) {
        ++_liveCount;
    }
}

// Exact for a constant pull, so the path does not depend on the frame rate.
void ParticleSystem::Advance(Particle& particle, float seconds) const {
    particle.position += particle.velocity * seconds + 0.5f * seconds * seconds * _gravity;
    particle.velocity += _gravity * seconds;
    particle.age += seconds;
    const float life = particle.age / particle.lifetime;
    const float scale = _sizeOverLifetime.IsEmpty() ? 1.0f : _sizeOverLifetime.Evaluate(life);
    particle.size = std::max(0.0f, particle.startSize * scale);
    particle.color = ParticleColor::Lerp(_startColor, _endColor, life);
}

void ParticleSystem::Remove(std::size_t index) {
    _pool[index] = _pool[Count() - 1];
    --_liveCount;
}

}  // namespace Platform
