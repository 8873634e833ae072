#include "enemies/FormationBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Skyhoist {
namespace {

using Platform::Vec3;

// The default rounding mode sends exact halves to the even neighbour.
float RoundHalfToEven(float value) { return std::nearbyint(value); }

// A whole float as a count from `least` to `most`, NaN giving `least`: compared before it is
// converted, since converting a float past int's range is undefined.
int ToCount(float whole, int least, int most) {
    if (!(whole >= static_cast<float>(least))) {
        return least;
    }
    return whole < static_cast<float>(most) ? static_cast<int>(whole) : most;
}

}  // namespace

void FormationBox::InitializeFormation(int formationTotalAmount) {
    const float total = static_cast<float>(formationTotalAmount);
    const float width = RoundHalfToEven(std::sqrt(_unitWidthRatio * total / _unitDepthRatio));
    // Kept between 1 and the total, so the depth is never a division by zero and never 0; a zero
    // depth ratio (an infinite width) gives one row, a NaN width one column.
    _unitWidth = ToCount(width, 1, std::max(formationTotalAmount, 1));
    _unitDepth = formationTotalAmount / _unitWidth;
}

FormationPoints FormationBox::EvaluatePoints() {
    // A ratio below a half rounds to no columns (or rows) at all.
    constexpr int most = std::numeric_limits<int>::max();
    if (_unitWidth == _NOT_SIZED) {
        _unitWidth = ToCount(RoundHalfToEven(_unitWidthRatio), 0, most);
    }
    if (_unitDepth == _NOT_SIZED) {
        _unitDepth = ToCount(RoundHalfToEven(_unitDepthRatio), 0, most);
    }
    return FormationPoints{*this};
}

bool FormationBox::NextPoint(FormationCursor& cursor, Vec3& point) const {
    for (; cursor.outer < _unitWidth; ++cursor.outer, cursor.inner = 0) {
        while (cursor.inner < _unitDepth) {
            const int z = cursor.inner++;
            if (_hollow && !IsOnOuterEdges(cursor.outer, z)) {
                continue;
            }
            point = FinishPoint(PositionAt(cursor.outer, z));
            return true;
        }
    }
    return false;
}

bool FormationBox::IsOnOuterEdges(int x, int z) const {
    return (x == 0 || x == _unitWidth - 1) && (z == 0 || z == _unitDepth - 1);
}

Vec3 FormationBox::PositionAt(int x, int z) const {
    const Vec3 middleOffset{static_cast<float>(_unitWidth) * 0.5f, 0.0f,
                            static_cast<float>(_unitDepth) * 0.5f};
    const float shift = z % 2 != 0 ? _offset : 0.0f;
    return Vec3{static_cast<float>(x) + shift, 0.0f, static_cast<float>(z)} - middleOffset;
}

}  // namespace Skyhoist
