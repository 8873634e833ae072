#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace Platform {

class CameraImpulses;

// A camera shake authored on an object: its strength, length, axis, swing and reach.
// Each fire goes to the scene's CameraImpulses, starting at the object's position, for the
// cameras to turn into a shake; it fires whether or not the component is enabled.
class CameraImpulseSource : public Component {
public:
    // The authored shake.
    void Fire();
    // The authored shake with its strength times `force` (so with the default strength of
    // 1, force is the strength); 0 sends a shake of strength 0, and a force that is not
    // finite counts as 0.
    void FireWithForce(float force);

    // Fires from this source so far.
    std::int64_t FireCount() const { return _fireCount; }

    static void DeclareFields(FieldDeclarations<CameraImpulseSource>& fields);

protected:
    void OnCreate() override;

private:
    float _strength = 1.0f;
    float _duration = 0.2f;
    Vec3 _direction{0.0f, 1.0f, 0.0f};
    float _frequency = 15.0f;
    float _dissipationDistance = 100.0f;

    CameraImpulses* _impulses = nullptr;  // the scene's, which outlives every object
    std::int64_t _fireCount = 0;
};

}  // namespace Platform
