#pragma once

#include "helicopter/AttractorAttractee.h"
#include "platform/maths/Maths.h"

namespace Skyhoist {

// Two consecutive attractees of an Attractor, left and right, with a flag
// that users may set and read freely.
class AttractorAttracteePair {
public:
    AttractorAttracteePair(const AttractorAttractee& attracteeLeft,
                           const AttractorAttractee& attracteeRight, bool isOccupied)
        : _attracteeLeft(attracteeLeft), _attracteeRight(attracteeRight), _isOccupied(isOccupied) {}

    const AttractorAttractee& AttracteeLeft() const { return _attracteeLeft; }
    const AttractorAttractee& AttracteeRight() const { return _attracteeRight; }
    bool IsOccupied() const { return _isOccupied; }
    void SetIsOccupied(bool value) { _isOccupied = value; }

    // Whether either transform is still there to give a centre.
    bool HasCentre() const {
        return _attracteeLeft.CurrentTransform() || _attracteeRight.CurrentTransform();
    }
    // The midpoint of the two transforms as they are now. A side whose transform
    // is gone counts as the other side; with both gone, the origin.
    Platform::Vec3 CentrePosition() const {
        const Platform::Transform* left = _attracteeLeft.CurrentTransform();
        const Platform::Transform* right = _attracteeRight.CurrentTransform();
        if (!left || !right) {
            return left ? left->GetPosition() : right ? right->GetPosition() : Platform::Vec3{};
        }
        return (left->GetPosition() + right->GetPosition()) * 0.5f;
    }

private:
    AttractorAttractee _attracteeLeft;
    AttractorAttractee _attracteeRight;
    bool _isOccupied = false;
};

}  // namespace Skyhoist
