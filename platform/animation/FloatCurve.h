#pragma once

#include <cstddef>
#include <vector>

namespace Platform {

// One key of a float curve: the value at a time, and the slopes (value per unit of time)
// with which the curve arrives at and leaves the key.
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

// An authored function of one float, such as a reach weight over an animation's phase.
// Between two keys it follows the cubic Hermite spline through their values with the
// first key's out tangent and the second key's in tangent. Before the first key and
// after the last it holds the end key's value. An empty curve is 0 everywhere; one key
// is its value everywhere.
class FloatCurve {
public:
    // The most keys a curve may hold, authored or made in code.
    static constexpr std::size_t MaxKeys = 1000;

    FloatCurve() = default;
    // Keys with finite numbers and strictly rising times, at most MaxKeys of them.
    explicit FloatCurve(std::vector<CurveKey> keys);

    // Never NaN: a time that is not a number reads as before the first key.
    float Evaluate(float time) const;

    const std::vector<CurveKey>& Keys() const { return _keys; }
    bool IsEmpty() const { return _keys.empty(); }

    friend bool operator==(const FloatCurve&, const FloatCurve&) = default;

private:
    std::vector<CurveKey> _keys;
};

}  // namespace Platform
