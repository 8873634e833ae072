/*
 * Waits a random time from the first frame, then draws for each effect separately and turns the
 * number of successful draws into the strength of the camera shake.
 */
#include "enemies/EmptyCell.h"

#include "platform/maths/Random.h"

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(EmptyCell, "EmptyCell");

void EmptyCell::DeclareFields(Platform::FieldDeclarations<EmptyCell>& fields) {
    fields.Add("_explosionCameraimpulseSource", &EmptyCell::_explosionCameraimpulseSource);
    fields.Add("_explosionForce", &EmptyCell::_explosionForce).Range(0.1f, 10.0f);
    fields.Add("_explosionEffect01", &EmptyCell::_explosionEffect01);
    fields.Add("_explosionEffect02", &EmptyCell::_explosionEffect02);
    fields.Add("_explosionEffect03", &EmptyCell::_explosionEffect03);
}

// Scheduled on the cell itself, so a cell destroyed first never explodes.
void EmptyCell::OnFirstFrame() {
    CallAfter<&EmptyCell::Explosion>(Platform::Random::Range(MinDelay, MaxDelay));
}

void EmptyCell::Explosion() {
    int fired = 0;
    for (const auto* effect : {&_explosionEffect01, &_explosionEffect02, &_explosionEffect03}) {
        // The integer range leaves out its upper bound, so this is an even chance between 0 and 1.
        if (Platform::Random::Range(0, 2) == 0) {
            if (Platform::ParticleSystem* system = effect->Get()) {
                system->Play();
            }
            ++fired;
        }
    }
    if (Platform::CameraImpulseSource* shake = _explosionCameraimpulseSource.Get()) {
        // Two successful draws at a force of 1.5 shake with 3.0; with none, the source still
        // fires, at 0.
        shake->FireWithForce(static_cast<float>(fired) * _explosionForce);
    }
}

}  // namespace Skyhoist
