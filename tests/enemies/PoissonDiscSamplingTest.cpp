#include "enemies/PoissonDiscSampling.h"

#include "platform/maths/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {

using Platform::Random;
using Platform::Vec2;
using ProjectHelper::PoissonDiscSampling;

// What the unit spawner asks for.
constexpr int Tries = 30;

constexpr int Uncapped = std::numeric_limits<int>::max();

std::optional<std::vector<Vec2>> Generate(float radius, Vec2 size, Vec2 startNormal, Vec2 pivot,
                                          std::uint32_t seed, int tries = Tries,
                                          int maxPoints = Uncapped) {
    Random::Seed(seed);
    return PoissonDiscSampling::GeneratePoints(radius, size, startNormal, pivot, tries, maxPoints);
}

TEST(PoissonDiscRadius, BelowTheSmallestRadiusThereIsNoListAtAll) {
    const float justBelow = std::nextafter(0.001f, 0.0f);
    for (float radius : {justBelow, 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_FALSE(Generate(radius, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, 1))
            << "radius " << radius;
    }
}

TEST(PoissonDiscRadius, TheSmallestRadiusItselfGivesPoints) {
    const auto points = Generate(0.001f, {0.01f, 0.01f}, {0.0f, 0.0f}, {0.0f, 0.0f}, 1);
    ASSERT_TRUE(points);
    EXPECT_FALSE(points->empty());
}

TEST(PoissonDiscRadius, NoTriesDropTheSeedAtOnceAndGiveAnEmptyList) {
    for (int tries : {0, -3}) {
        const auto points = Generate(1.0f, {10.0f, 10.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, 1, tries);
        ASSERT_TRUE(points) << "tries " << tries;
        EXPECT_TRUE(points->empty()) << "tries " << tries;
    }
}

// No two points of a region smaller than one cell can be a radius apart, and the seed is never
// output, so nothing fits; an empty or inside-out region must not trip the grid either.
TEST(PoissonDiscRadius, RegionSmallerThanACellGivesAnEmptyList) {
    const std::vector<Vec2> sizes = {{0.7f, 0.7f}, {0.05f, 0.6f}, {0.0f, 0.0f}, {-2.0f, 3.0f}};
    const std::vector<Vec2> startNormals = {{-1.0f, -1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    for (const Vec2& size : sizes) {
        for (const Vec2& startNormal : startNormals) {
            const auto points = Generate(1.0f, size, startNormal, {3.0f, -4.0f}, 5);
            ASSERT_TRUE(points);
            EXPECT_TRUE(points->empty()) << size.x << " x " << size.y;
        }
    }
}

// Sampling draws the same way up to the cap, so a capped list is the start of the full one.
TEST(PoissonDiscLimits, ACappedListIsTheStartOfTheFullOne) {
    const auto full = Generate(0.5f, {10.0f, 10.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, 3);
    ASSERT_TRUE(full && full->size() > 20u);
    for (int cap : {0, 1, 20, static_cast<int>(full->size())}) {
        const auto capped =
            Generate(0.5f, {10.0f, 10.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, 3, Tries, cap);
        ASSERT_TRUE(capped) << "cap " << cap;
        EXPECT_EQ(*capped, std::vector<Vec2>(full->begin(), full->begin() + cap)) << "cap " << cap;
    }
}

// A grid that would not fit in memory, or whose cell counts pass int, is never made: no list,
// at once, and a grid made directly has no cells.
TEST(PoissonDiscLimits, RegionsPastTheGridGiveNoList) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Vec2> sizes = {{1e10f, 1.0f}, {2e6f, 1.0f}, {1e9f, 1e9f}, {inf, 1.0f}};
    for (const Vec2& size : sizes) {
        EXPECT_FALSE(Generate(0.5f, size, {0.0f, 0.0f}, {0.0f, 0.0f}, 1)) << size.x;
        const PoissonDiscSampling::IndexGrid grid{size, PoissonDiscSampling::CellSize(0.5f)};
        EXPECT_EQ(grid.Columns() * grid.Rows(), 0) << size.x;
    }
}

struct GridCase {
    float radius;
    Vec2 size;
    int columns;
    int rows;
};

TEST(PoissonDiscGrid, CellsOfRadiusOverRootTwoCoverTheRegion) {
    EXPECT_NEAR(PoissonDiscSampling::CellSize(0.5f), 0.3535534f, 1e-6f);
    const std::vector<GridCase> cases = {
        {0.5f, {1.0f, 1.0f}, 3, 3},       {0.5f, {1.1f, 0.3f}, 4, 1},
        {1.4142135f, {3.0f, 2.0f}, 3, 2},  // cells of exactly 1: no extra column or row
        {1.0f, {0.0f, 0.0f}, 0, 0},       {1.0f, {-2.0f, 1.0f}, 0, 2},
    };
    for (const GridCase& c : cases) {
        const PoissonDiscSampling::IndexGrid grid{c.size, PoissonDiscSampling::CellSize(c.radius)};
        EXPECT_EQ(grid.Columns(), c.columns) << "radius " << c.radius << ", width " << c.size.x;
        EXPECT_EQ(grid.Rows(), c.rows) << "radius " << c.radius << ", depth " << c.size.y;
    }
}

// A 2 x 2 region whose output is moved well away from its region coordinates, so a test that
// forgets the offset on either side shows.
class PoissonDiscCandidate : public ::testing::Test {
protected:
    static constexpr float Radius = 0.5f;
    const Vec2 _size{2.0f, 2.0f};
    const Vec2 _offset{10.0f, -3.0f};
    const float _cellSize = PoissonDiscSampling::CellSize(Radius);
    PoissonDiscSampling::IndexGrid _grid{_size, _cellSize};
    std::vector<Vec2> _spawned;

    void Place(Vec2 regionPoint) {
        _spawned.push_back(regionPoint + _offset);
        const int column = static_cast<int>(std::floor(regionPoint.x / _cellSize));
        const int row = static_cast<int>(std::floor(regionPoint.y / _cellSize));
        _grid.At(column, row) = static_cast<int>(_spawned.size());
    }

    bool Accepts(Vec2 candidate) const {
        return PoissonDiscSampling::IsValid(candidate, _size, _cellSize, Radius * Radius, _offset,
                                            _spawned, _grid);
    }
};

struct CandidateCase {
    Vec2 candidate;
    bool accepted;
};

TEST_F(PoissonDiscCandidate, LowerEdgesBelongToTheRegionUpperEdgesDoNot) {
    const float belowZero = -std::numeric_limits<float>::denorm_min();
    const float belowTwo = std::nextafter(2.0f, 0.0f);
    const std::vector<CandidateCase> cases = {
        {{0.0f, 1.0f}, true},
        {{1.0f, 0.0f}, true},
        {{0.0f, 0.0f}, true},
        {{belowTwo, belowTwo}, true},
        {{2.0f, 1.0f}, false},
        {{1.0f, 2.0f}, false},
        {{belowZero, 1.0f}, false},
        {{1.0f, belowZero}, false},
        {{std::numeric_limits<float>::quiet_NaN(), 1.0f}, false},
    };
    for (const CandidateCase& c : cases) {
        EXPECT_EQ(Accepts(c.candidate), c.accepted) << c.candidate.x << ", " << c.candidate.y;
    }
}

TEST_F(PoissonDiscCandidate, ExactlyTheRadiusFromAPointIsAllowedCloserIsNot) {
    Place({0.5f, 0.5f});
    const std::vector<CandidateCase> cases = {
        {{1.0f, 0.5f}, true},   {{0.5f, 1.0f}, true},  {{0.5f, 0.0f}, true},  {{1.5f, 1.5f}, true},
        {{0.99f, 0.5f}, false}, {{0.8f, 0.8f}, false}, {{0.5f, 0.5f}, false},
    };
    for (const CandidateCase& c : cases) {
        EXPECT_EQ(Accepts(c.candidate), c.accepted) << c.candidate.x << ", " << c.candidate.y;
    }
}

struct NeighbourCase {
    Vec2 placed;
    Vec2 candidate;
};

// Cells are about 0.354 wide, so a point 0.45 away can sit two columns or rows over, either way.
TEST_F(PoissonDiscCandidate, SeesPointsTwoCellsAwayOnEverySide) {
    const std::vector<NeighbourCase> cases = {
        {{0.35f, 1.0f}, {0.8f, 1.0f}},
        {{0.8f, 1.0f}, {0.35f, 1.0f}},
        {{1.0f, 0.35f}, {1.0f, 0.8f}},
        {{1.0f, 0.8f}, {1.0f, 0.35f}},
    };
    for (const NeighbourCase& c : cases) {
        _spawned.clear();
        _grid = PoissonDiscSampling::IndexGrid{_size, _cellSize};
        Place(c.placed);
        EXPECT_FALSE(Accepts(c.candidate)) << c.candidate.x << ", " << c.candidate.y;
        EXPECT_TRUE(Accepts(c.candidate + (c.candidate - c.placed) * 0.2f))
            << c.candidate.x << ", " << c.candidate.y;
    }
}

struct LayoutCase {
    float radius;
    Vec2 size;
    Vec2 startNormal;
    Vec2 pivot;
    std::uint32_t seed;
};

// Pivots at 0 or at +-size / 2 keep the output sums exact, so the strict upper bound can be
// checked in output coordinates.
const std::vector<LayoutCase> Layouts = {
    {1.0f, {10.0f, 10.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, 1},
    {0.5f, {3.0f, 8.0f}, {-1.0f, -1.0f}, {1.5f, 4.0f}, 2},
    {2.0f, {20.0f, 6.0f}, {1.0f, 1.0f}, {-10.0f, -3.0f}, 3},
    {0.75f, {5.0f, 5.0f}, {0.5f, -0.5f}, {0.0f, 0.0f}, 4},
};

TEST(PoissonDiscLayout, PointsStayInTheCentredRectangleARadiusApart) {
    for (const LayoutCase& c : Layouts) {
        const auto points = Generate(c.radius, c.size, c.startNormal, c.pivot, c.seed);
        ASSERT_TRUE(points);
        ASSERT_FALSE(points->empty()) << "seed " << c.seed;
        const Vec2 lower = c.pivot - c.size * 0.5f;
        const Vec2 upper = c.pivot + c.size * 0.5f;
        for (std::size_t i = 0; i < points->size(); ++i) {
            const Vec2 p = (*points)[i];
            ASSERT_TRUE(p.x >= lower.x && p.x < upper.x && p.y >= lower.y && p.y < upper.y)
                << "seed " << c.seed << ": " << p.x << ", " << p.y;
            for (std::size_t j = 0; j < i; ++j) {
                const Vec2 apart = p - (*points)[j];
                ASSERT_GE(glm::dot(apart, apart), c.radius * c.radius * (1.0f - 1e-6f))
                    << "seed " << c.seed << ": points " << j << " and " << i;
            }
        }
    }
}

// Sampling goes on until no point has room around it, so no hole wider than the annulus stays.
TEST(PoissonDiscLayout, FillsTheRegionWithoutLargeHoles) {
    for (const LayoutCase& c : Layouts) {
        const auto points = Generate(c.radius, c.size, c.startNormal, c.pivot, c.seed);
        ASSERT_TRUE(points);
        const Vec2 lower = c.pivot - c.size * 0.5f;
        const float step = c.radius * 0.5f;
        for (float x = lower.x; x < lower.x + c.size.x; x += step) {
            for (float y = lower.y; y < lower.y + c.size.y; y += step) {
                float nearest = std::numeric_limits<float>::max();
                for (const Vec2& p : *points) {
                    nearest = std::min(nearest, glm::distance(p, Vec2{x, y}));
                }
                EXPECT_LE(nearest, 2.0f * c.radius)
                    << "seed " << c.seed << " at " << x << ", " << y;
            }
        }
    }
}

TEST(PoissonDiscLayout, TheSameSeedGivesTheSameLayout) {
    const LayoutCase& c = Layouts[0];
    const auto first = Generate(c.radius, c.size, c.startNormal, c.pivot, 77);
    const auto again = Generate(c.radius, c.size, c.startNormal, c.pivot, 77);
    const auto other = Generate(c.radius, c.size, c.startNormal, c.pivot, 78);
    ASSERT_TRUE(first && again && other);
    EXPECT_EQ(*first, *again);
    EXPECT_NE(*first, *other);
}

struct StartCase {
    Vec2 startNormal;
    Vec2 seedPoint;
};

// The first point accepted is one try around the seed, the only active point at first.
TEST(PoissonDiscLayout, StartNormalPlacesTheSeedTheFirstPointIsTriedAround) {
    const Vec2 size{10.0f, 10.0f};
    const Vec2 pivot{20.0f, -20.0f};
    const std::vector<StartCase> cases = {
        {{-1.0f, -1.0f}, {0.0f, 0.0f}}, {{0.0f, 0.0f}, {5.0f, 5.0f}},
        {{1.0f, 1.0f}, {10.0f, 10.0f}}, {{-1.0f, 1.0f}, {0.0f, 10.0f}},
        {{0.5f, -0.5f}, {7.5f, 2.5f}},
    };
    const Vec2 offset = pivot - size * 0.5f;
    for (const StartCase& c : cases) {
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            const auto points = Generate(1.0f, size, c.startNormal, pivot, seed);
            ASSERT_TRUE(points && !points->empty());
            const float distance = glm::distance(points->front() - offset, c.seedPoint);
            EXPECT_GE(distance, 1.0f - 1e-4f) << c.startNormal.x << ", " << c.startNormal.y;
            EXPECT_LE(distance, 2.0f + 1e-4f) << c.startNormal.x << ", " << c.startNormal.y;
        }
    }
}

// Seeded layouts only repeat if every implementation draws in the same order: the active index,
// then the angle as a unit value, then the distance; the sine goes to x.
TEST(PoissonDiscLayout, FirstPointComesFromTheDrawsInOrder) {
    const float radius = 1.0f;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        Random::Seed(seed);
        Random::Range(0, 1);
        const float angle = Random::Value() * 3.1415927f * 2.0f;
        const float distance = Random::Range(radius, 2.0f * radius);

        // The seed sits at the centre of a 10 x 10 region, so the first try always fits.
        const auto points = Generate(radius, {10.0f, 10.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, seed);
        ASSERT_TRUE(points && !points->empty());
        EXPECT_NEAR(points->front().x, std::sin(angle) * distance, 1e-5f) << "seed " << seed;
        EXPECT_NEAR(points->front().y, std::cos(angle) * distance, 1e-5f) << "seed " << seed;
    }
}

}  // namespace
