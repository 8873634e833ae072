#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace Platform {

// A straight line drawn between two points in its object's own coordinates,
// such as the fill of a health bar: in `material`'s colour, or without one in
// the colour of its object's or its parent's mesh.
class LineShape : public Component {
public:
    Vec3 Start() const { return _start; }
    void SetStart(Vec3 point) { _start = point; }
    Vec3 End() const { return _end; }
    void SetEnd(Vec3 point) { _end = point; }
    float Thickness() const { return _thickness; }
    void SetThickness(float thickness) { _thickness = thickness; }
    const MaterialPtr& GetMaterial() const { return _material; }

    static void DeclareFields(FieldDeclarations<LineShape>& fields);

private:
    Vec3 _start{0.0f};
    Vec3 _end{1.0f, 0.0f, 0.0f};
    float _thickness = 0.1f;
    MaterialPtr _material;
};

}  // namespace Platform
