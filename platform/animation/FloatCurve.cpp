#include "platform/animation/FloatCurve.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Platform {
namespace {

[[maybe_unused]] bool IsFiniteKey(const CurveKey& key) {
    return std::isfinite(key.time) && std::isfinite(key.value) && std::isfinite(key.inTangent) &&
           std::isfinite(key.outTangent);
}

// Hermite segment from `a` to `b`; the tangents are slopes per unit of time, so they are
// scaled by the segment's span.
float Hermite(const CurveKey& a, const CurveKey& b, float time) {
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float startWeight = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float outWeight = s3 - 2.0f * s2 + s;
    const float endWeight = -2.0f * s3 + 3.0f * s2;
    const float inWeight = s3 - s2;
    const float value = startWeight * a.value + outWeight * span * a.outTangent +
                        endWeight * b.value + inWeight * span * b.inTangent;
    // Only keys made in code can be large enough to overflow; the loader bounds its own.
    return std::isfinite(value) ? value : a.value;
}

}  // namespace

FloatCurve::FloatCurve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {
    assert(_keys.size() <= MaxKeys && "a float curve holds at most MaxKeys keys");
    assert(std::all_of(_keys.begin(), _keys.end(), IsFiniteKey) &&
           "a float curve's keys must be finite");
    assert(std::adjacent_find(_keys.begin(), _keys.end(),
                              [](const CurveKey& a, const CurveKey& b) {
                                  return !(a.time < b.time);
                              }) == _keys.end() &&
           "a float curve's key times must rise");
}

float FloatCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0.0f;
    }
    if (!(time > _keys.front().time)) {  // also NaN
        return _keys.front().value;
    }
    if (time >= _keys.back().time) {
        return _keys.back().value;
    }
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float at, const CurveKey& key) { return at < key.time; });
    return Hermite(*(next - 1), *next, time);
}

}  // namespace Platform
