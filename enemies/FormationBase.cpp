/*
 * Steps a walk over a formation's points and gives each one its closing noise and spread.
 */
#include "enemies/FormationBase.h"

#include "platform/maths/Noise.h"

namespace Skyhoist {

using Platform::Vec3;

FormationPoints::Iterator::Iterator(const FormationBase& formation) : _formation(&formation) {
    // Steps once at construction, so the first point is ready to read and an empty formation
    // compares equal to the end.
    ++*this;
}

FormationPoints::Iterator& FormationPoints::Iterator::operator++() {
    if (!_formation->NextPoint(_cursor, _point)) {
        _formation = nullptr;
    }
    return *this;
}

Vec3 FormationBase::GetNoise(Vec3 position) const {
    const float noise = Platform::PerlinNoise(_noise * position.x, _noise * position.z);
    return {noise, 0.0f, noise};
}

Vec3 FormationBase::FinishPoint(Vec3 position) const {
    return (position + GetNoise(position)) * _spread;
}

}  // namespace Skyhoist
