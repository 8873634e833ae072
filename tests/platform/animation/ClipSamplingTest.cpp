/*
 * Checks the arithmetic of clip playback without a scene or files. BoneTrack is sampled between,
 * on and beyond its keys, then AnimationClip turns running state time into clip time and adds up
 * the root's travel. The last test samples with remembered cursors and compares against the plain
 * lookup, which the earlier tests have pinned to worked values.
 */
#include "platform/animation/AnimationClip.h"
#include "tests/platform/animation/AnimatorTestSupport.h"
#include "tests/support/MathsMatchers.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>

namespace {

using Platform::BoneTrack;
using Platform::EulerDegrees;
using Platform::Quat;
using Platform::Vec3;
using Testing::SameRotation;
using Testing::Turn;
using Testing::VecNear;

// Keys at 0.5 s and 1.5 s, so both ends have time before and after them.
const BoneTrack Arm{"Hips/Arm",
                    {Turn(0.5f, {0, 0, 0}), Turn(1.5f, {0, 90, 0})},
                    {{0.5f, Vec3{0, 0, 0}}, {1.0f, Vec3{2, 0, 0}}, {1.5f, Vec3{2, 4, 0}}}};

// Rotation has two keys and position three, so each channel must find its own segment. At 1.25 s
// the yaw is 0.75 of the way to 90, which is 67.5, while the position is halfway from (2, 0, 0) to
// (2, 4, 0).
TEST(ClipSampling, BetweenKeysRotationsTurnEvenlyAndPositionsMoveInALine) {
    struct Case {
        float time;
        float yaw;
        Vec3 position;
    };
    for (const Case& c : {Case{0.75f, 22.5f, Vec3{1, 0, 0}}, Case{1.0f, 45.0f, Vec3{2, 0, 0}},
                          Case{1.25f, 67.5f, Vec3{2, 2, 0}}}) {
        SCOPED_TRACE(c.time);
        EXPECT_TRUE(SameRotation(Arm.RotationAt(c.time), EulerDegrees({0, c.yaw, 0}), 1e-7f));
        EXPECT_TRUE(VecNear(Arm.PositionAt(c.time), c.position));
    }
}

TEST(ClipSampling, BeforeTheFirstKeyAndAfterTheLastTheEndKeyHolds) {
    // NaN is neither before nor after a key, as each comparison with it is false; the rule kept
    // here is that it reads as the first key.
    for (const float before : {0.0f, 0.25f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_TRUE(SameRotation(Arm.RotationAt(before), Quat{1, 0, 0, 0}));
        EXPECT_TRUE(VecNear(Arm.PositionAt(before), Vec3{0.0f}));
    }
    for (const float after : {1.5f, 1.75f, 100.0f}) {
        EXPECT_TRUE(SameRotation(Arm.RotationAt(after), EulerDegrees({0, 90, 0})));
        EXPECT_TRUE(VecNear(Arm.PositionAt(after), Vec3{2, 4, 0}));
    }
}

TEST(ClipSampling, RotationsTakeTheShorterArcBetweenKeys) {
    // 350 to 10 degrees is 20 degrees through 0, not 340 back through 180; a key whose
    // quaternion sits in the other hemisphere turns the short way too.
    const BoneTrack wrapping{"Hips", {Turn(0.0f, {0, 350, 0}), Turn(1.0f, {0, 10, 0})}, {}};
    EXPECT_TRUE(SameRotation(wrapping.RotationAt(0.5f), Quat{1, 0, 0, 0}, 1e-7f));
    EXPECT_TRUE(SameRotation(wrapping.RotationAt(0.25f), EulerDegrees({0, 355, 0}), 1e-7f));

    // A quaternion and its negative are the same rotation, but blending from identity straight
    // towards the negative would take the long way round. Halfway to 60 degrees must still be 30.
    const Quat flipped = -EulerDegrees({0, 60, 0});
    const BoneTrack negated{"Hips", {Turn(0.0f, {0, 0, 0}), {1.0f, flipped}}, {}};
    EXPECT_TRUE(SameRotation(negated.RotationAt(0.5f), EulerDegrees({0, 30, 0}), 1e-7f));
}

// For a length of 2, a loop takes 5.5 to 1.5 and -0.5 to 1.5, while the other clip clamps them to
// 2 and 0. Exactly 2.0 wraps to 0 in the loop. State time is a double because floats near 1e9 are
// 64 apart and would lose the half second.
TEST(ClipSampling, ClipTimeWrapsALoopAndHoldsTheEndsOfAClipThatDoesNotLoop) {
    const auto looping = Testing::YawClip("Wave", 2.0f, true, 90.0f);
    const auto once = Testing::YawClip("Jump", 2.0f, false, 90.0f);
    struct Case {
        double stateTime;
        float looped;
        float held;
    };
    for (const Case& c : {Case{0.5, 0.5f, 0.5f}, Case{2.0, 0.0f, 2.0f}, Case{5.5, 1.5f, 2.0f},
                          Case{-0.5, 1.5f, 0.0f}, Case{1e9 + 0.5, 0.5f, 2.0f}}) {
        SCOPED_TRACE(c.stateTime);
        EXPECT_NEAR(looping->ClipTime(c.stateTime), c.looped, 1e-5f);
        EXPECT_NEAR(once->ClipTime(c.stateTime), c.held, 1e-5f);
    }
}

TEST(ClipSampling, RootTravelCarriesOnAcrossLoops) {
    // The root runs 0 -> 2 m forward in each 1 s loop, with a stop in the middle.
    const auto walk = Testing::MakeClip(
        "Walk", 1.0f, true,
        {{"Hips", {}, {{0.0f, Vec3{0, 1, 0}}, {0.5f, Vec3{0, 1, 1}}, {1.0f, Vec3{0, 1, 2}}}}});
    EXPECT_TRUE(VecNear(walk->RootTravel(0.25, 0.75), Vec3{0, 0, 1}));
    // From 0.75 to the end is 0.5 m, and from the start to 0.25 another 0.5 m. Simply subtracting
    // the sampled positions would give -1 instead.
    EXPECT_TRUE(VecNear(walk->RootTravel(0.75, 1.25), Vec3{0, 0, 1})) << "over the seam";
    EXPECT_TRUE(VecNear(walk->RootTravel(0.5, 3.5), Vec3{0, 0, 6})) << "three whole loops";
    EXPECT_TRUE(VecNear(walk->RootTravel(1.25, 0.75), Vec3{0, 0, -1})) << "played backwards";

    const auto once = Testing::MakeClip("Lunge", 1.0f, false,
                                        {{"Hips", {}, {{0.0f, Vec3{0}}, {1.0f, Vec3{0, 0, 2}}}}});
    // At 0.75 s the root is at 1.5 m and the clip ends at 2 m, so 0.5 m is left however late the
    // end time is.
    EXPECT_TRUE(VecNear(once->RootTravel(0.75, 5.0), Vec3{0, 0, 0.5f})) << "stops at the end";
}

TEST(ClipSampling, AKeptCursorFindsTheSameKeysWhereverPlayJumps) {
    // Uneven key spacing, so a cursor left on the wrong segment would give a wrong value.
    BoneTrack track{"Hips", {}, {}};
    for (const float time : {0.0f, 0.1f, 0.15f, 0.5f, 0.55f, 0.9f, 1.0f}) {
        track.rotations.push_back(Turn(time, {0, 200.0f * time, 30.0f * time}));
        track.positions.push_back({time, Vec3{time, time * time, 0}});
    }
    // Forward frame by frame, a skip of several keys, backwards, past both ends, NaN, a wrap.
    const float times[] = {0.0f,  0.02f, 0.12f, 0.14f, 0.3f,
                           0.52f, 0.95f, 0.6f,  0.12f, -1.0f,
                           0.05f, 2.0f,  0.97f, 0.98f, std::numeric_limits<float>::quiet_NaN(),
                           0.56f, 0.1f,  0.9f,  0.01f};
    // A cursor is only a hint: 3 starts on a later segment than the first time needs, and 1000
    // lies far beyond the seven keys. Both must still lead to the right segment.
    for (const std::size_t start : {std::size_t{0}, std::size_t{3}, std::size_t{1000}}) {
        std::size_t rotationCursor = start;
        std::size_t positionCursor = start;
        for (const float time : times) {
            SCOPED_TRACE(testing::Message() << "start " << start << ", time " << time);
            const Quat rotation = track.RotationAt(time, rotationCursor);
            const Vec3 position = track.PositionAt(time, positionCursor);
            // Exact equality is intended, since with the same segment found the same arithmetic
            // runs.
            EXPECT_EQ(rotation, track.RotationAt(time));
            EXPECT_EQ(position, track.PositionAt(time));
        }
    }
}

}  // namespace
