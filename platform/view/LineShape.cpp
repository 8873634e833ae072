/*
 * Registers the line component and binds its fields to their data names, with ranges for the
 * points and thickness.
 */
#include "platform/view/LineShape.h"

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(LineShape, "LineShape");

void LineShape::DeclareFields(FieldDeclarations<LineShape>& fields) {
    fields.Add("start", &LineShape::_start).Range(-10000.0f, 10000.0f);
    fields.Add("end", &LineShape::_end).Range(-10000.0f, 10000.0f);
    fields.Add("thickness", &LineShape::_thickness).Range(0.0f, 10.0f);
    fields.Add("material", &LineShape::_material);
}

}  // namespace Platform
