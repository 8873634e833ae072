#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/physics/Joint.h"

namespace Platform {

// Turns about `axis` through `anchor`, both in this object's space.
class HingeJoint : public Joint {
public:
    Kind GetKind() const override { return Kind::Hinge; }
    Vec3 Anchor() const { return _anchor; }
    Vec3 Axis() const { return _axis; }
    void SetAnchorAndAxis(Vec3 anchor, Vec3 axis);
    static void DeclareFields(FieldDeclarations<HingeJoint>& fields);

private:
    Vec3 _anchor{0.0f};
    Vec3 _axis{1.0f, 0.0f, 0.0f};
};

}  // namespace Platform
