#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace Platform {

// A flat ring drawn around its object, in the object's own x-z plane (a ring
// on the ground under an upright object): `radius` to the middle of the band,
// `thickness` across it, both in world units. Drawn in `material`'s colour, or
// without one in the colour of its object's or its parent's mesh, like a line.
class RingShape : public Component {
public:
    static void DeclareFields(FieldDeclarations<RingShape>& fields);

    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    float Thickness() const { return _thickness; }
    void SetThickness(float thickness) { _thickness = thickness; }
    const MaterialPtr& GetMaterial() const { return _material; }

private:
    float _radius = 1.0f;
    float _thickness = 0.1f;
    MaterialPtr _material;
};

}  // namespace Platform
