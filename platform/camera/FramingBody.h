#pragma once

#include "platform/maths/Maths.h"

namespace Platform {

// How a virtual camera holds itself to its follow target: the target sits
// `cameraDistance` in front of it (depth along the view, the distance a dolly zoom
// keeps the view's width at) and at `screenPosition` on screen (0..1 from the
// bottom-left corner, x right, y up). `damping` is per camera axis (x right, y up,
// z forward): the seconds in which the camera closes 99% of a jump of its target;
// 0 follows at once.
struct FramingBody {
    float cameraDistance = 10.0f;
    Vec3 damping{1.0f, 1.0f, 1.0f};
    Vec2 screenPosition{0.5f, 0.5f};

    template <class Fields>
    static void DeclareFields(Fields& fields) {
        fields.Add("cameraDistance", &FramingBody::cameraDistance).Range(0.01f, 10000.0f);
        fields.Add("damping", &FramingBody::damping).Range(0.0f, 20.0f);
        fields.Add("screenPosition", &FramingBody::screenPosition).Range(0.0f, 1.0f);
    }
};

}  // namespace Platform
