/*
 * Checks list shuffling and random picking against the shared generator Platform::Random. Seeding
 * it twice with the same value replays the same numbers, so a test can read the expected draws
 * first, reseed, run the code and then use Probe to see whether exactly that many draws were
 * consumed. The statistical tests draw thousands of times from one fixed seed and compare the
 * counts with an even share, which keeps them repeatable. The generator's state is shared, so each
 * test seeds it before drawing.
 */
#include "core/ListExtensions.h"

#include "platform/maths/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Platform::Random;

// A value far from any list index, so a stray draw shows up as a mismatch.
int Probe() { return Random::Range(0, 1'000'000); }

TEST(ListExtensionsShuffleTest, ListsOfNoneOrOneDrawNothing) {
    for (const std::vector<int>& list : {std::vector<int>{}, std::vector<int>{42}}) {
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            Random::Seed(seed);
            const int expected = Probe();
            Random::Seed(seed);
            std::vector<int> shuffled = list;
            ListExtensions::ShuffleList(shuffled);
            // The probe equals the first number after seeding only if the shuffle left the
            // generator untouched.
            EXPECT_EQ(Probe(), expected) << "size " << list.size() << ", seed " << seed;
            EXPECT_EQ(shuffled, list);
        }
    }
}

TEST(ListExtensionsShuffleTest, TwoElementsSwapOnlyWhenTheOneDrawIsOne) {
    std::set<int> drawsSeen;
    for (std::uint32_t seed = 0; seed < 32; ++seed) {
        Random::Seed(seed);
        // The upper bound is exclusive, so this is 0 or 1. The probe after it records the second
        // number of the stream, which must come next once the shuffle has used its single draw.
        const int draw = Random::Range(0, 2);
        const int expectedProbe = Probe();
        drawsSeen.insert(draw);

        Random::Seed(seed);
        std::vector<std::string> list{"near", "far"};
        ListExtensions::ShuffleList(list);
        const std::vector<std::string> expected = draw == 1
                                                      ? std::vector<std::string>{"far", "near"}
                                                      : std::vector<std::string>{"near", "far"};
        EXPECT_EQ(list, expected) << "seed " << seed;
        EXPECT_EQ(Probe(), expectedProbe) << "seed " << seed << " drew more than once";
    }
    // Makes sure the 32 seeds produced both draws, so that the swapped and the unswapped order
    // were each really tested.
    EXPECT_EQ(drawsSeen, (std::set<int>{0, 1}));
}

TEST(ListExtensionsShuffleTest, SeededShuffleIsARepeatablePermutation) {
    std::vector<int> original(10);
    for (int i = 0; i < 10; ++i) {
        // Ten distinct values, so the permutation check notices one that was lost or doubled.
        original[static_cast<std::size_t>(i)] = i * 3;
    }
    for (std::uint32_t seed : {7u, 99u, 12345u}) {
        Random::Seed(seed);
        std::vector<int> first = original;
        ListExtensions::ShuffleList(first);
        Random::Seed(seed);
        std::vector<int> second = original;
        ListExtensions::ShuffleList(second);

        EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), original.begin()));
        EXPECT_EQ(first, second) << "seed " << seed;
    }
}

TEST(ListExtensionsShuffleTest, AllOrdersOfThreeComeUpEvenly) {
    constexpr int runs = 60'000;
    constexpr int expected = runs / 6;
    Random::Seed(2024);
    std::map<std::vector<int>, int> counts;
    for (int run = 0; run < runs; ++run) {
        std::vector<int> list{1, 2, 3};
        ListExtensions::ShuffleList(list);
        ++counts[list];
    }
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) {
        // Each order should come up 60,000 / 6 = 10,000 times, give or take 1,000. That is tight
        // enough to catch a shuffle that swaps each position with any of the three: its 27 equally
        // likely paths give some orders 4/27 of the runs, about 8,889, and others 5/27, about
        // 11,111.
        EXPECT_NEAR(count, expected, expected / 10) << order[0] << order[1] << order[2];
    }
}

// The range runs from `from` up to but not including `to`, so 2 to 3 reaches only "c". As `to`, -1
// stands for the end of the list, and as `from` it stands for the start.
struct BoundsCase {
    int from;
    int to;
    std::set<std::string> reachable;
};

TEST(ListExtensionsRandomElementTest, DrawsOnlyWithinTheBounds) {
    const std::vector<std::string> list{"a", "b", "c", "d"};
    const std::vector<BoundsCase> cases{
        {2, 3, {"c"}},
        {1, -1, {"b", "c", "d"}},
        {-1, 2, {"a", "b"}},
        {0, 4, {"a", "b", "c", "d"}},
    };
    Random::Seed(5);
    for (const BoundsCase& bounds : cases) {
        std::set<std::string> seen;
        // With at most four candidates, 200 draws make it vanishingly unlikely that a reachable
        // element is missed, and the fixed seed makes the outcome the same on each run.
        for (int draw = 0; draw < 200; ++draw) {
            seen.insert(ListExtensions::RandomElement(list, bounds.from, bounds.to));
        }
        EXPECT_EQ(seen, bounds.reachable) << "from " << bounds.from << " to " << bounds.to;
    }
}

TEST(ListExtensionsRandomElementTest, DefaultBoundsPickEveryElementEvenly) {
    constexpr int draws = 40'000;
    constexpr int expected = draws / 4;
    const std::vector<int> list{10, 20, 30, 40};
    Random::Seed(77);
    std::map<int, int> counts;
    for (int draw = 0; draw < draws; ++draw) {
        ++counts[ListExtensions::RandomElement(list)];
    }
    // An element that never came up would have no entry in the map, so the loop below could not
    // notice it.
    ASSERT_EQ(counts.size(), 4u);
    for (const auto& [element, count] : counts) {
        EXPECT_NEAR(count, expected, expected / 10) << element;
    }
}

TEST(ListExtensionsRandomElementTest, IndexOutsideTheListGivesADefaultValue) {
    const std::vector<std::string> empty;
    const std::vector<std::string> list{"a", "b", "c", "d"};
    Random::Seed(9);
    for (int draw = 0; draw < 50; ++draw) {
        EXPECT_EQ(ListExtensions::RandomElement(empty), "");
        // Index 4 is one past the last of four elements. The ranges below, -3 to 0 and 6 to 9,
        // likewise hold no valid index, so no draw from them may return an element.
        EXPECT_EQ(ListExtensions::RandomElement(list, 4), "");
        EXPECT_EQ(ListExtensions::RandomElement(list, -3, 0), "");
        EXPECT_EQ(ListExtensions::RandomElement(list, 6, 9), "");
    }
}

}  // namespace
