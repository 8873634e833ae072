#pragma once

#include "platform/maths/Maths.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace ProjectHelper {

// Random spawn points inside a rectangle, no two closer than a given radius. A background grid
// of cells no wider than radius / sqrt(2) keeps each candidate test to a 5 x 5 window.
class PoissonDiscSampling {
public:
    PoissonDiscSampling() = delete;

    // Which output point lies in each cell, indexed [column, row]: 0 for none, else 1 + its
    // index in the output list. Enough cells to cover the region, up to MaxGridCells; past
    // that it has none.
    class IndexGrid {
    public:
        IndexGrid(Platform::Vec2 sampleRegionSize, float cellSize);

        int Columns() const { return _columns; }
        int Rows() const { return _rows; }
        int& At(int column, int row) { return _cells[Index(column, row)]; }
        int At(int column, int row) const { return _cells[Index(column, row)]; }

    private:
        std::size_t Index(int column, int row) const {
            return static_cast<std::size_t>(column) * static_cast<std::size_t>(_rows) +
                   static_cast<std::size_t>(row);
        }

        int _columns;
        int _rows;
        std::vector<int> _cells;
    };

    // The most cells a grid may have: 16 MB of them.
    static constexpr double MaxGridCells = 4'000'000.0;

    // Points in the order they were accepted, in a sampleRegionSize rectangle centred on
    // offsetPivot. Sampling starts around a seed point placed by startNormal (-1 to 1 per axis,
    // -1 the lower edge, 1 the upper edge); the seed itself is never output. Each active point
    // gets numSamplesBeforeRejection tries before it is dropped. Sampling stops once maxPoints
    // are accepted, so a capped list is the start of the uncapped one with the same seed, and
    // the work is bounded by maxPoints whatever the region. A radius below 0.001, or a region
    // needing more than MaxGridCells cells, gives no list at all, which differs from an empty
    // one.
    static std::optional<std::vector<Platform::Vec2>> GeneratePoints(
        float sampleRadius, Platform::Vec2 sampleRegionSize, Platform::Vec2 startNormal,
        Platform::Vec2 offsetPivot, int numSamplesBeforeRejection, int maxPoints);

    // Whether a candidate in region coordinates lies in the region, lower edges included and
    // upper edges not, and no nearer than the radius to any point already output.
    static bool IsValid(Platform::Vec2 candidate, Platform::Vec2 sampleRegionSize, float cellSize,
                        float radiusSquare, Platform::Vec2 offset,
                        const std::vector<Platform::Vec2>& spawnedPoints,
                        const IndexGrid& indexGrid);

    // A cell's diagonal equals the radius, so a cell holds at most one point.
    static float CellSize(float sampleRadius);

private:
    // The candidate's cell. Clamped because, when the region is a whole number of cells, the
    // division can round a point just inside the upper edge into the column (or row) past it.
    static int CellOf(float coordinate, float cellSize, int cellCount);

    static std::optional<Platform::Vec2> TryAround(Platform::Vec2 centre, float sampleRadius,
                                                   Platform::Vec2 sampleRegionSize,
                                                   Platform::Vec2 offset,
                                                   const std::vector<Platform::Vec2>& spawnedPoints,
                                                   const IndexGrid& indexGrid,
                                                   int numSamplesBeforeRejection);
};

}  // namespace ProjectHelper
