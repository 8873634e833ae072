/*
 * Feeds InputState pointer reports that are off the screen, infinite or not numbers, and checks
 * that the stored position stays within the screen. Move, down and up are each tried with the same
 * reports, and a later change of screen size must pull in positions already stored.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <limits>

using Platform::InputState;
using Platform::Vec2;

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Every way into the pointer position is kept on a 200 x 100 screen.
TEST(InputState, ThePointerStaysOnTheScreen) {
    struct Case {
        Vec2 reported;
        Vec2 kept;
    };
    // Each axis is handled alone: out of range goes to the nearest edge, and NaN keeps the
    // previous coordinate. So {250, NaN} after {20, 30} becomes {200, 30}.
    const Case cases[] = {
        {{50, 60}, {50, 60}},        {{0, 100}, {0, 100}},    {{-1, 101}, {0, 100}},
        {{3e38f, -3e38f}, {200, 0}}, {{-Inf, Inf}, {0, 100}}, {{NaN, 70}, {20, 70}},
        {{NaN, NaN}, {20, 30}},      {{250, NaN}, {200, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.reported.x << ", " << c.reported.y);
        InputState input;
        input.SetScreenSize({200, 100});
        input.PointerDown({20, 30});  // what a coordinate that is no number keeps
        input.PointerMove(c.reported);
        EXPECT_EQ(input.PointerPosition(), c.kept) << "move";

        // Puts the pointer back at {20, 30}, so a NaN in the next report has the same known value
        // to fall back on.
        input.PointerUp({20, 30});
        input.PointerDown(c.reported);
        EXPECT_EQ(input.PointerPosition(), c.kept) << "down";
        EXPECT_EQ(input.PointerPressPosition(), c.kept) << "press";

        input.PointerMove({20, 30});
        input.PointerUp(c.reported);
        EXPECT_EQ(input.PointerPosition(), c.kept) << "up";
    }
}

TEST(InputState, ASmallerScreenPullsThePointerIn) {
    InputState input;
    input.PointerDown({1000, 1800});
    input.SetScreenSize({320, 480});
    EXPECT_EQ(input.PointerPosition(), Vec2(320, 480));
    // The press position is pulled in too, so it does not stay outside the new screen.
    EXPECT_EQ(input.PointerPressPosition(), Vec2(320, 480));
}

}  // namespace
