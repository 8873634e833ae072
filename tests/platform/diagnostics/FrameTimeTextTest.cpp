/*
 * Checks the text rows that summarise frame timings. Each test feeds frames through Add, giving
 * engine timings, drawing time and real frame time in seconds, then reads the rows back as text in
 * milliseconds. Rows show running averages until the first half-second block is full, and after
 * that the averages of the last complete block. Invalid and enormous times, and allocation during
 * Add, are covered too.
 */
#include "platform/diagnostics/FrameTimeText.h"

#include "tests/support/AllocationCounter.h"

#include <gmock/gmock.h>

#include <limits>
#include <string>

namespace {

using Platform::FrameTimeText;
using Platform::FrameTimings;

// The order must match the rows of FrameTimeText, since the values are used as row indexes. The
// enum is unscoped so that a Row converts to std::size_t without a cast.
enum Row : std::size_t { Fps, Physics, Updates, Animation, Drawing };

// A frame whose parts take these milliseconds.
FrameTimings Timings(double simulation, double stepCalls, double updates, double late,
                     double animation) {
    FrameTimings timings;
    timings.physicsSimulation = simulation / 1000.0;
    timings.physicsStepCalls = stepCalls / 1000.0;
    timings.updates = updates / 1000.0;
    timings.lateUpdates = late / 1000.0;
    timings.animation = animation / 1000.0;
    return timings;
}

FrameTimings PhysicsOnly(double milliseconds) { return Timings(milliseconds, 0, 0, 0, 0); }

std::string At(const FrameTimeText& text, Row row) { return std::string{text.Value(row)}; }

TEST(FrameTimeText, ShowsDashesBeforeAnyFrame) {
    const FrameTimeText text;
    for (std::size_t row = 0; row < FrameTimeText::RowCount; ++row) {
        EXPECT_EQ(text.Value(row), "--") << FrameTimeText::Label(row);
    }
}

TEST(FrameTimeText, GroupsTheEnginesPartsIntoItsRows) {
    FrameTimeText text;
    // Physics adds 1.0 and 0.5 ms, and Updates adds 2.0 and 1.25 ms; a frame of 1/60 s is 16.7 ms.
    text.Add(Timings(1.0, 0.5, 2.0, 1.25, 0.25), 4.0 / 1000.0, 1.0 / 60.0);
    EXPECT_EQ(At(text, Fps), "60 (16.7 ms)");
    EXPECT_EQ(At(text, Physics), "1.50 ms") << "the world's simulation and the per-step calls";
    EXPECT_EQ(At(text, Updates), "3.25 ms") << "updates and after-update calls";
    EXPECT_EQ(At(text, Animation), "0.25 ms");
    EXPECT_EQ(At(text, Drawing), "4.00 ms");
}

TEST(FrameTimeText, AveragesTheFramesSoFarUntilTheFirstBlockIsComplete) {
    FrameTimeText text;
    text.Add(PhysicsOnly(1.0), 0.0, 0.01);
    text.Add(PhysicsOnly(3.0), 0.0, 0.03);
    EXPECT_EQ(At(text, Physics), "2.00 ms");
    // The rate is frames over total time, 2 / 0.04 s = 50. Averaging the two separate rates, 100
    // and 33.3, would give about 67.
    EXPECT_EQ(At(text, Fps), "50 (20.0 ms)") << "two frames in 40 ms";
}

TEST(FrameTimeText, HoldsEachBlocksAveragesUntilTheNextBlockIsComplete) {
    // Four frames of 1/8 s make one block of half a second.
    FrameTimeText text;
    // 0.125 is exact in binary, so four frames add up to exactly 0.5 and the block ends on the
    // fourth.
    for (int frame = 0; frame < 4; ++frame) {
        text.Add(PhysicsOnly(1.0), 0.0, 0.125);
    }
    EXPECT_EQ(At(text, Physics), "1.00 ms");
    EXPECT_EQ(At(text, Fps), "8 (125.0 ms)");
    for (int frame = 0; frame < 3; ++frame) {
        text.Add(PhysicsOnly(5.0), 0.0, 0.125);
        EXPECT_EQ(At(text, Physics), "1.00 ms") << "frame " << frame << " of the next block";
    }
    text.Add(PhysicsOnly(5.0), 0.0, 0.125);
    EXPECT_EQ(At(text, Physics), "5.00 ms") << "the second block alone, not mixed with the first";
}

TEST(FrameTimeText, TimesThatMeanNothingCountAsNone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    FrameTimeText text;
    // Each part is checked before it is summed: the infinite update time counts as zero, and the 1
    // ms of late updates still shows.
    text.Add(Timings(nan, -1.0, infinity, 1.0, nan), -infinity, 0.0);
    EXPECT_EQ(At(text, Fps), "--") << "no real time has passed";
    EXPECT_EQ(At(text, Physics), "0.00 ms");
    EXPECT_EQ(At(text, Updates), "1.00 ms");
    EXPECT_EQ(At(text, Animation), "0.00 ms");
    EXPECT_EQ(At(text, Drawing), "0.00 ms");

    FrameTimeText huge;
    // These values are finite, so they are not dropped but limited to fit MaxValueLength; the tiny
    // frame time does the same to the rate.
    huge.Add(Timings(1e300, 0, 1e300, 0, 1e300), 1e300, 1e-300);
    for (std::size_t row = 0; row < FrameTimeText::RowCount; ++row) {
        EXPECT_LE(huge.Value(row).size(), FrameTimeText::MaxValueLength);
        EXPECT_THAT(std::string{huge.Value(row)}, ::testing::StartsWith("99999"));
    }
}

TEST(FrameTimeText, AddingFramesAllocatesNothing) {
    FrameTimeText text;
    text.Add(PhysicsOnly(1.0), 0.001, 1.0 / 60.0);
    // Counting starts after one Add, so work done only for the first frame is left out.
    const Testing::AllocationCounter counter;
    for (int frame = 0; frame < 60; ++frame) {
        text.Add(PhysicsOnly(1.0), 0.001, 1.0 / 60.0);
    }
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
