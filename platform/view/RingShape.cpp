/*
 * Registers the ring component and binds its fields to their data names, with ranges for radius
 * and thickness.
 */
#include "platform/view/RingShape.h"

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(RingShape, "RingShape");

void RingShape::DeclareFields(FieldDeclarations<RingShape>& fields) {
    fields.Add("radius", &RingShape::_radius).Range(0.0f, 1000.0f);
    fields.Add("thickness", &RingShape::_thickness).Range(0.0f, 100.0f);
    fields.Add("material", &RingShape::_material);
}

}  // namespace Platform
