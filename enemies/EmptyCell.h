#pragma once

#include "platform/effects/ParticleSystem.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/view/CameraImpulseSource.h"

namespace Skyhoist {

// An empty cell of a rescue building: it blows up once, a few seconds after it
// appears, with a random mix of its three effects and a shake as strong as the
// number that fired.
class EmptyCell : public Platform::Component {
public:
    static constexpr float MinDelay = 2.0f;
    static constexpr float MaxDelay = 5.0f;

    void OnFirstFrame() override;
    void Explosion();

    static void DeclareFields(Platform::FieldDeclarations<EmptyCell>& fields);

private:
    Platform::Ref<Platform::CameraImpulseSource> _explosionCameraimpulseSource;
    float _explosionForce = 1.0f;
    Platform::Ref<Platform::ParticleSystem> _explosionEffect01;
    Platform::Ref<Platform::ParticleSystem> _explosionEffect02;
    Platform::Ref<Platform::ParticleSystem> _explosionEffect03;
};

}  // namespace Skyhoist
