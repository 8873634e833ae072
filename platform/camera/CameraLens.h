#pragma once

namespace Platform {

// The optics of a virtual camera, handed to the main camera while it is live.
struct CameraLens {
    float fieldOfView = 50.0f;  // vertical, degrees

    template <class Fields>
    static void DeclareFields(Fields& fields) {
        fields.Add("fieldOfView", &CameraLens::fieldOfView).Range(1.0f, 179.0f);
    }
};

}  // namespace Platform
