/*
 * Samples a shared random generator and a Perlin noise function and checks the promises callers
 * lean on: range ends, repeatability, spread and smoothness. The generator keeps its state behind
 * static calls, so a test whose outcome depends on the draws calls Random::Seed first and does not
 * inherit a position from an earlier test. The noise is treated as a pure function of its
 * coordinates and needs no seeding.
 */
#include "platform/maths/Noise.h"
#include "platform/maths/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Platform::PerlinNoise;
using Platform::Random;

// Enough that missing an end by chance is negligible: the widest integer case has ten values, so
// each is expected about 2000 times.
constexpr int Draws = 20'000;

struct IntRangeCase {
    int min;
    int max;
};

TEST(RandomRange, IntegersStayBelowMaxAndReachBothEnds) {
    const std::vector<IntRangeCase> cases = {{0, 2}, {0, 10}, {-5, 5}, {-3, -1}, {100, 107}};
    Random::Seed(11);
    for (const IntRangeCase& c : cases) {
        // Both trackers start just outside the valid values, so the first good draw replaces them.
        // For {0, 2} they start at 2 and -1 and must finish at 0 and 1.
        int lowest = c.max;
        int highest = c.min - 1;
        for (int i = 0; i < Draws; ++i) {
            const int value = Random::Range(c.min, c.max);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        EXPECT_EQ(lowest, c.min) << "[" << c.min << ", " << c.max << ")";
        EXPECT_EQ(highest, c.max - 1) << "[" << c.min << ", " << c.max << ")";
    }
}

TEST(RandomRange, EmptyOrReversedIntegerRangeGivesMin) {
    // No seed is needed, since the result must be min whatever the generator's state: {7, 2} gives
    // 7.
    const std::vector<IntRangeCase> cases = {{3, 3}, {7, 2}, {0, -1}, {-4, -9}};
    for (const IntRangeCase& c : cases) {
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(Random::Range(c.min, c.max), c.min) << c.min << ", " << c.max;
        }
    }
}

TEST(RandomRange, FloatsStayWithinBothEnds) {
    const std::vector<std::array<float, 2>> cases = {
        {0.0f, 1.0f}, {-2.5f, 2.5f}, {10.0f, 10.001f}, {-82.9911575f, 65.9206696f}, {4.0f, 4.0f}};
    Random::Seed(12);
    for (const auto& [min, max] : cases) {
        for (int i = 0; i < Draws; ++i) {
            const float value = Random::Range(min, max);
            // ASSERT ends the test at the first bad draw, where EXPECT could report thousands.
            ASSERT_GE(value, min) << "[" << min << ", " << max << "]";
            ASSERT_LE(value, max) << "[" << min << ", " << max << "]";
        }
    }
    for (int i = 0; i < Draws; ++i) {
        const float value = Random::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
}

TEST(RandomRange, TheLargestDrawGivesExactlyTheUpperEnd) {
    // With this seed the generator's first draw is close enough to its maximum
    // to round to 1; the float range must still not overshoot its max.
    constexpr std::uint32_t topDrawSeed = 14784396;
    Random::Seed(topDrawSeed);
    EXPECT_EQ(Random::Value(), 1.0f);
    const float min = -82.9911575f;
    const float max = 65.9206696f;
    // Value() used up the first draw, so seeding again makes Range start from that same top draw.
    Random::Seed(topDrawSeed);
    EXPECT_EQ(Random::Range(min, max), max);
}

TEST(RandomSeed, SameSeedRepeatsTheSequence) {
    // Seeding inside the lambda restarts the sequence on each call, and mixing the three kinds of
    // draw checks that they repeat together.
    const auto draw = [](std::uint32_t seed) {
        Random::Seed(seed);
        std::vector<float> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(static_cast<float>(Random::Range(0, 1000)));
            values.push_back(Random::Range(-1.0f, 1.0f));
            values.push_back(Random::Value());
        }
        return values;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST(RandomRange, SmallIntegerRangeIsRoughlyUniform) {
    constexpr int buckets = 4;
    constexpr int draws = 40'000;
    std::array<int, buckets> counts{};
    Random::Seed(13);
    for (int i = 0; i < draws; ++i) {
        // at() throws on a bad index, and a negative draw becomes a huge one, so neither goes
        // unnoticed.
        ++counts.at(static_cast<std::size_t>(Random::Range(0, buckets)));
    }
    for (int b = 0; b < buckets; ++b) {
        // 10000 expected each; chance alone stays far inside 5%.
        EXPECT_NEAR(counts.at(static_cast<std::size_t>(b)), draws / buckets, draws / 20) << b;
    }
}

TEST(PerlinNoise, SamePointGivesTheSameValue) {
    const std::vector<std::array<float, 2>> points = {
        {0.3f, 0.7f}, {12.25f, -4.5f}, {-100.1f, 37.9f}, {5.0f, 5.0f}};
    for (const auto& [x, y] : points) {
        EXPECT_EQ(PerlinNoise(x, y), PerlinNoise(x, y)) << x << ", " << y;
    }
    EXPECT_FLOAT_EQ(PerlinNoise(3.0f, -8.0f), 0.5f) << "whole-number points sit at the middle";
}

TEST(PerlinNoise, StaysAboutWithinZeroToOneAndVaries) {
    float lowest = 1.0f;
    float highest = 0.0f;
    // The uneven steps land at varied places between whole numbers, where the noise would be 0.5
    // throughout, and cover both signs.
    for (int i = -200; i < 200; ++i) {
        for (int j = -200; j < 200; ++j) {
            const float value =
                PerlinNoise(static_cast<float>(i) * 0.137f, static_cast<float>(j) * 0.173f);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
    }
    EXPECT_GE(lowest, -0.05f);
    EXPECT_LE(highest, 1.05f);
    EXPECT_LT(lowest, 0.3f) << "too flat";
    EXPECT_GT(highest, 0.7f) << "too flat";
}

TEST(PerlinNoise, NearbyPointsGiveNearbyValues) {
    constexpr float step = 1e-3f;
    float largestJump = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const float x = static_cast<float>(i) * 0.0311f - 20.0f;
        const float y = static_cast<float>(i) * 0.0179f + 3.0f;
        const float here = PerlinNoise(x, y);
        largestJump = std::max({largestJump, std::abs(PerlinNoise(x + step, y) - here),
                                std::abs(PerlinNoise(x, y + step) - here)});
    }
    // The slope of the noise is bounded, so a tiny step can only move it a little.
    EXPECT_LT(largestJump, 0.01f);
}

}  // namespace
