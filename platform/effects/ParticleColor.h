#pragma once

#include "platform/maths/Maths.h"

namespace Platform {

// A colour with alpha, each channel 0 to 1. Authored as a record {"r", "g", "b", "a"}.
struct ParticleColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    template <class Fields>
    static void DeclareFields(Fields& fields) {
        fields.Add("r", &ParticleColor::r).Range(0.0f, 1.0f);
        fields.Add("g", &ParticleColor::g).Range(0.0f, 1.0f);
        fields.Add("b", &ParticleColor::b).Range(0.0f, 1.0f);
        fields.Add("a", &ParticleColor::a).Range(0.0f, 1.0f);
    }

    // t is clamped, so the result lies between the two colours.
    static ParticleColor Lerp(const ParticleColor& from, const ParticleColor& to, float t) {
        return {Platform::Lerp(from.r, to.r, t), Platform::Lerp(from.g, to.g, t),
                Platform::Lerp(from.b, to.b, t), Platform::Lerp(from.a, to.a, t)};
    }

    friend bool operator==(const ParticleColor&, const ParticleColor&) = default;
};

}  // namespace Platform
