/*
 * Turns a component's authored fields into a time-stamped impulse and hands it to the scene's
 * shared ring. Both fire methods end in FireWithForce, which copies the current time, position and
 * shape, so moving the object afterwards does not shift a shake already fired.
 */
#include "platform/view/CameraImpulseSource.h"

#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/FrameClock.h"
#include "platform/view/CameraImpulses.h"

#include <cmath>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(CameraImpulseSource, "CameraImpulseSource");

void CameraImpulseSource::DeclareFields(FieldDeclarations<CameraImpulseSource>& fields) {
    fields.Add("_strength", &CameraImpulseSource::_strength).Range(0.0f, 100.0f);
    fields.Add("_duration", &CameraImpulseSource::_duration).Range(0.01f, 10.0f);
    fields.Add("_direction", &CameraImpulseSource::_direction).Range(-1000.0f, 1000.0f).NonZero();
    fields.Add("_frequency", &CameraImpulseSource::_frequency).Range(0.0f, 100.0f);
    fields.Add("_dissipationDistance", &CameraImpulseSource::_dissipationDistance)
        .Range(0.1f, 100000.0f);
}

void CameraImpulseSource::Fire() { FireWithForce(1.0f); }

void CameraImpulseSource::FireWithForce(float force) {
    CameraImpulse impulse;
    impulse.time = Time().Time();
    impulse.position = GetTransform().GetPosition();
    impulse.direction = Normalize(_direction);  // the data holds it long enough
    const float strength = _strength * force;
    // The product is tested rather than `force` alone, so two finite factors that overflow
    // together also give 0.
    impulse.strength = std::isfinite(strength) ? strength : 0.0f;
    impulse.duration = _duration;
    impulse.frequency = _frequency;
    impulse.dissipationDistance = _dissipationDistance;
    ++_fireCount;
    // Covers a fire that arrives before OnCreate has run, while the pointer is still null.
    if (!_impulses) {
        OnCreate();
    }
    _impulses->Add(*this, impulse);
}

// Made before the first fire, so a fire in the middle of play allocates nothing.
void CameraImpulseSource::OnCreate() { _impulses = &GetScene().GetService<CameraImpulses>(); }

}  // namespace Platform
