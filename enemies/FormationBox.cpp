#include "enemies/FormationBox.h"

#include <algorithm>
#include <cmath>

namespace Skyhoist {
namespace {

using Platform::Vec3;

// The default rounding mode sends exact halves to the even neighbour.
float RoundHalfToEven(float value) { return std::nearbyint(value); }

}  // namespace

void FormationBox::InitializeFormation(int formationTotalAmount) {
    const float total = static_cast<float>(formationTotalAmount);
    const float width = RoundHalfToEven(std::sqrt(_unitWidthRatio * total / _unitDepthRatio));
    // Kept between 1 and the total, so the depth is never a division by zero and never 0; a zero
    // depth ratio (an infinite width) gives one row, a NaN width one column.
    const float widest = std::max(total, 1.0f);
    _unitWidth = width >= 1.0f ? static_cast<int>(std::min(width, widest)) : 1;
    _unitDepth = formationTotalAmount / _unitWidth;
}

FormationPoints FormationBox::EvaluatePoints() {
    if (_unitWidth == _NOT_SIZED) {
        _unitWidth = static_cast<int>(RoundHalfToEven(_unitWidthRatio));
    }
    if (_unitDepth == _NOT_SIZED) {
        _unitDepth = static_cast<int>(RoundHalfToEven(_unitDepthRatio));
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
