#include "enemies/FormationRadial.h"

#include <cmath>

namespace Skyhoist {

using Platform::Vec3;

bool FormationRadial::NextPoint(FormationCursor& cursor, Vec3& point) const {
    // Fewer than one ring has no points, rather than a division by zero.
    if (_rings < 1) {
        return false;
    }
    const int amountPerRing = _amount / _rings;
    // The outer offset is the ring offset, grown by one depth offset after each ring.
    for (; cursor.outer < _rings;
         ++cursor.outer, cursor.inner = 0, cursor.outerOffset += _ringDepthOffset) {
        if (cursor.inner < amountPerRing) {
            point = FinishPoint(
                PositionAt(cursor.outer, cursor.inner++, cursor.outerOffset, amountPerRing));
            return true;
        }
    }
    return false;
}

Vec3 FormationRadial::PositionAt(int ring, int step, float ringOffset, int amountPerRing) const {
    const float j = static_cast<float>(step);
    float angle = (j * Platform::Pi) * (2.0f * _rotations) / static_cast<float>(amountPerRing);
    if (ring % 2 != 0) {
        angle += _ringWidthOffset;
    }
    const float radius = _radius + ringOffset + _radiusGrowthMultiplier * j;
    return {std::cos(angle) * radius, 0.0f, std::sin(angle) * radius};
}

}  // namespace Skyhoist
