/*
 * Scatters points over a rectangle by growing outward from a seed: a random active point is
 * picked, candidates are tried in a ring around it, and an accepted one becomes both an output
 * point and a new active point. Candidates and active points are in region coordinates, from 0 to
 * the region size, while the output list holds points already shifted by the offset. The grid
 * links the two: region coordinates choose the cell, and the cell holds a one-based position in
 * the output list.
 */
#include "enemies/PoissonDiscSampling.h"

#include "platform/maths/Random.h"

#include <algorithm>
#include <cmath>

namespace ProjectHelper {
namespace {

using Platform::Random;
using Platform::Vec2;

constexpr float SquareRootOfTwo = 1.4142135f;
constexpr float MinimumRadius = 0.001f;

// In double, so that no region overflows; a NaN or non-positive count gives no cells.
double CellCount(float length, float cellSize) {
    const double count = std::ceil(static_cast<double>(length) / static_cast<double>(cellSize));
    return count > 0.0 ? count : 0.0;
}

// The product is taken in double, so two long sides cannot overflow before the comparison. A
// region with a zero side needs 0 cells and therefore fits.
bool FitsGrid(Vec2 sampleRegionSize, float cellSize) {
    return CellCount(sampleRegionSize.x, cellSize) * CellCount(sampleRegionSize.y, cellSize) <=
           PoissonDiscSampling::MaxGridCells;
}

// Converted only once it is known to fit, as a float beyond int is undefined to convert.
int GridSide(float length, float cellSize, bool fits) {
    return fits ? static_cast<int>(CellCount(length, cellSize)) : 0;
}

}  // namespace

// Both sides become 0 together when the product is past the limit. _cells is sized from _columns
// and _rows, so it has to stay declared after them.
PoissonDiscSampling::IndexGrid::IndexGrid(Vec2 sampleRegionSize, float cellSize)
    : _columns(GridSide(sampleRegionSize.x, cellSize, FitsGrid(sampleRegionSize, cellSize))),
      _rows(GridSide(sampleRegionSize.y, cellSize, FitsGrid(sampleRegionSize, cellSize))),
      _cells(static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows), 0) {}

float PoissonDiscSampling::CellSize(float sampleRadius) { return sampleRadius / SquareRootOfTwo; }

int PoissonDiscSampling::CellOf(float coordinate, float cellSize, int cellCount) {
    // Clamped as a float, so the conversion is always defined; grids stay far below 2^24
    // cells a side, where floats still hold every whole number.
    const float cell = std::floor(coordinate / cellSize);
    // With 10 cells, a cell of 10 becomes 9 and a cell of -1 becomes 0.
    return static_cast<int>(std::max(0.0f, std::min(cell, static_cast<float>(cellCount - 1))));
}

std::optional<std::vector<Vec2>> PoissonDiscSampling::GeneratePoints(
    float sampleRadius, Vec2 sampleRegionSize, Vec2 startNormal, Vec2 offsetPivot,
    int numSamplesBeforeRejection, int maxPoints) {
    // Asked as "not at least" so that a NaN radius gives no list either.
    if (!(sampleRadius >= MinimumRadius)) {
        return std::nullopt;
    }
    const float cellSize = CellSize(sampleRadius);
    if (!FitsGrid(sampleRegionSize, cellSize)) {
        return std::nullopt;
    }
    IndexGrid indexGrid{sampleRegionSize, cellSize};
    // Moves the region's middle onto offsetPivot: a pivot of 0 and a size of 10 give -5, so 0 to
    // 10 becomes -5 to 5.
    const Vec2 offset = offsetPivot - sampleRegionSize * 0.5f;
    std::vector<Vec2> spawnedPoints;
    // Maps -1 to 1 onto 0 to the size: on a side of 10, a normal of 0 starts at 5.
    std::vector<Vec2> spawnPoints{(1.0f + startNormal) * 0.5f * sampleRegionSize};

    const auto wanted = static_cast<std::size_t>(std::max(maxPoints, 0));
    while (!spawnPoints.empty() && spawnedPoints.size() < wanted) {
        const int k = Random::Range(0, static_cast<int>(spawnPoints.size()));
        const auto at = spawnPoints.begin() + k;
        const std::optional<Vec2> accepted =
            TryAround(*at, sampleRadius, sampleRegionSize, offset, spawnedPoints, indexGrid,
                      numSamplesBeforeRejection);
        if (!accepted) {
            // No try around this point succeeded, so it stops being active. If that happens to the
            // seed, the result is an empty list.
            spawnPoints.erase(at);
            continue;
        }
        spawnedPoints.push_back(*accepted + offset);
        const int column = CellOf(accepted->x, cellSize, indexGrid.Columns());
        const int row = CellOf(accepted->y, cellSize, indexGrid.Rows());
        // Read after the push, so it is the new point's index plus one: the first point stores 1,
        // which leaves 0 to mean an empty cell.
        indexGrid.At(column, row) = static_cast<int>(spawnedPoints.size());
        spawnPoints.push_back(*accepted);
    }
    return spawnedPoints;
}

std::optional<Vec2> PoissonDiscSampling::TryAround(Vec2 centre, float sampleRadius,
                                                   Vec2 sampleRegionSize, Vec2 offset,
                                                   const std::vector<Vec2>& spawnedPoints,
                                                   const IndexGrid& indexGrid,
                                                   int numSamplesBeforeRejection) {
    const float cellSize = CellSize(sampleRadius);
    for (int i = 0; i < numSamplesBeforeRejection; ++i) {
        // The angle is drawn before the distance; seeded runs depend on that order.
        const float angle = Random::Value() * Platform::Pi * 2.0f;
        const float distance = Random::Range(sampleRadius, 2.0f * sampleRadius);
        const Vec2 candidate = centre + Vec2{std::sin(angle), std::cos(angle)} * distance;
        if (IsValid(candidate, sampleRegionSize, cellSize, sampleRadius * sampleRadius, offset,
                    spawnedPoints, indexGrid)) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool PoissonDiscSampling::IsValid(Vec2 candidate, Vec2 sampleRegionSize, float cellSize,
                                  float radiusSquare, Vec2 offset,
                                  const std::vector<Vec2>& spawnedPoints,
                                  const IndexGrid& indexGrid) {
    // Written as "not inside" so that a NaN candidate is rejected too.
    const bool inside = candidate.x >= 0.0f && candidate.x < sampleRegionSize.x &&
                        candidate.y >= 0.0f && candidate.y < sampleRegionSize.y;
    if (!inside) {
        return false;
    }
    const int column = CellOf(candidate.x, cellSize, indexGrid.Columns());
    const int row = CellOf(candidate.y, cellSize, indexGrid.Rows());
    // The output points carry the offset, so the candidate needs it too before the two are
    // compared.
    const Vec2 placed = candidate + offset;
    // Two cells each way are enough: points three cells apart are at least two cell sizes away,
    // about 1.41 radii. One cell would be too few, as points two cells apart can be only about
    // 0.71 radii away.
    const int lastColumn = std::min(column + 2, indexGrid.Columns() - 1);
    const int lastRow = std::min(row + 2, indexGrid.Rows() - 1);
    for (int x = std::max(0, column - 2); x <= lastColumn; ++x) {
        for (int y = std::max(0, row - 2); y <= lastRow; ++y) {
            const int cell = indexGrid.At(x, y);
            if (cell == 0) {
                continue;
            }
            const Vec2 apart = placed - spawnedPoints[static_cast<std::size_t>(cell - 1)];
            // Squared lengths are compared, which saves a root; a point exactly one radius away is
            // accepted.
            if (glm::dot(apart, apart) < radiusSquare) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace ProjectHelper
