#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/physics/Joint.h"

namespace Platform {

// Turns about `axis` through `anchor`, both in this object's space. With limits on, it
// turns only between `limits` (degrees, low then high), counted from the pose the two
// bodies had when it took hold: a knee or an elbow.
class HingeJoint : public Joint {
public:
    Kind GetKind() const override { return Kind::Hinge; }
    Vec3 Anchor() const { return _anchor; }
    Vec3 Axis() const { return _axis; }
    void SetAnchorAndAxis(Vec3 anchor, Vec3 axis);
    bool UseLimits() const { return _useLimits; }
    Vec2 Limits() const { return _limits; }
    // Degrees; low ≤ high, each from -180 to 180.
    void SetLimits(bool useLimits, Vec2 limits);
    static void DeclareFields(FieldDeclarations<HingeJoint>& fields);

private:
    Vec3 _anchor{0.0f};
    Vec3 _axis{1.0f, 0.0f, 0.0f};
    bool _useLimits = false;
    Vec2 _limits{-90.0f, 90.0f};
};

}  // namespace Platform
