/*
 * Checks the maths helpers against closed forms, hand-worked values and geometric properties.
 * Scalars and vectors come first, with normalising, stepping, angles and damping, then quaternions
 * built from directions, blended, measured and converted to and from Euler angles, and last the
 * composed matrix. Much of the weight lies on edge cases: zero or parallel vectors, opposite
 * directions, half turns, paused clocks and interpolation factors outside 0 to 1. Where many
 * answers are valid, a test checks the property that matters instead of one particular result.
 */
#include "platform/maths/Maths.h"
#include "tests/support/MathsMatchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// Passed as maxSpeed to leave the damping without a speed limit.
constexpr float Infinity = std::numeric_limits<float>::infinity();

using Testing::VecNear;

// Rotations here come out of closed forms, so they must agree closely.
::testing::AssertionResult SameRotation(Quat actual, Quat expected) {
    return Testing::SameRotation(actual, expected, 1e-6f);
}

bool IsFinite(Quat q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

::testing::AssertionResult IsUnitRotation(Quat q) {
    // The finite check makes a NaN or infinite component fail by itself, and the length may be off
    // by float rounding only.
    if (IsFinite(q) && std::abs(glm::length(q) - 1.0f) < 1e-5f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ") is not a unit rotation";
}

// Lengths of 5e-6 and 9e-6 count as zero while 5e-5, from {3e-5, 0, 4e-5}, still normalises, so
// the cut-off must lie between 9e-6 and 5e-5.
TEST(MathsNormalize, ShortVectorsGiveZeroInsteadOfNan) {
    EXPECT_EQ(Normalize(Vec3{}), Vec3{});
    EXPECT_EQ(Normalize(Vec3{5e-6f, 0.0f, 0.0f}), Vec3{});
    EXPECT_EQ(Normalize(Vec2{0.0f, -9e-6f}), Vec2{});
    EXPECT_TRUE(VecNear(Normalize(Vec3{3e-5f, 0.0f, 4e-5f}), Vec3{0.6f, 0.0f, 0.8f}, 1e-6f));
    EXPECT_TRUE(VecNear(Normalize(Vec3{0.0f, -30.0f, 40.0f}), Vec3{0.0f, -0.6f, 0.8f}, 1e-6f));
}

struct ScalarStepCase {
    float current;
    float target;
    float maxDelta;
    float expected;
};

TEST(MathsMoveTowards, ScalarStepsWithoutOvershoot) {
    // maxDelta is a distance, never a direction: going from -4 to -6 by 0.5 gives -4.5. A zero or
    // negative step leaves the value where it is and does not back away from the target.
    const std::vector<ScalarStepCase> cases = {
        {0.0f, 10.0f, 3.0f, 3.0f},   {10.0f, 0.0f, 3.0f, 7.0f},   {0.0f, 10.0f, 10.0f, 10.0f},
        {0.0f, 10.0f, 15.0f, 10.0f}, {-4.0f, -6.0f, 0.5f, -4.5f}, {2.0f, 2.0f, 1.0f, 2.0f},
        {0.0f, 10.0f, 0.0f, 0.0f},   {0.0f, 10.0f, -1.0f, 0.0f},
    };
    for (const ScalarStepCase& c : cases) {
        EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }
}

TEST(MathsMoveTowards, VectorStepsAlongTheLineByMaxDistance) {
    const Vec3 current{1.0f, 2.0f, 3.0f};
    // The offset {3, 0, 4} has length 5, so a step of 2 covers two fifths of it: 1.2 along x and
    // 1.6 along z.
    const Vec3 target{1.0f + 3.0f, 2.0f, 3.0f + 4.0f};
    EXPECT_TRUE(
        VecNear(MoveTowards(current, target, 2.0f), Vec3{1.0f + 1.2f, 2.0f, 3.0f + 1.6f}, 1e-6f));
    EXPECT_EQ(MoveTowards(current, target, -1.0f), current);
}

TEST(MathsMoveTowards, RepeatedStepsLandExactlyOnTarget) {
    // 0.3 does not divide the distance, so the last step must be cut short.
    const Vec3 target{0.1f, -0.7f, 0.7f};
    // The distance is about 0.995: three full steps cover 0.9 and the fourth is cut short. The
    // other six must leave the position exactly on the target, which the equality check below asks
    // for without a tolerance.
    Vec3 position{};
    float lastDistance = glm::length(target - position);
    for (int i = 0; i < 10; ++i) {
        position = MoveTowards(position, target, 0.3f);
        const float distance = glm::length(target - position);
        EXPECT_LE(distance, lastDistance);
        lastDistance = distance;
    }
    EXPECT_EQ(position, target);

    // About 0.403 away, so two full steps of 0.15 and a shorter third arrive, this time in two
    // dimensions.
    const Vec2 target2{-0.35f, 0.2f};
    Vec2 position2{};
    for (int i = 0; i < 10; ++i) {
        position2 = MoveTowards(position2, target2, 0.15f);
    }
    EXPECT_EQ(position2, target2);
}

// Shared by both angle tests. DeltaAngle takes no t, so its table leaves that at 0.
struct AngleCase {
    float a;
    float b;
    float t;
    float expected;
};

TEST(MathsAngles, DeltaAngleIsShortestSignedDifference) {
    // The result lies above -180 and up to 180: an exact half turn comes out as +180 whichever way
    // it is written, as 0 to 180 and 90 to -90 both show. Whole turns drop out, so 0 to 540 is
    // also 180.
    const std::vector<AngleCase> cases = {
        {350.0f, 10.0f, 0.0f, 20.0f},  {10.0f, 350.0f, 0.0f, -20.0f}, {0.0f, 180.0f, 0.0f, 180.0f},
        {0.0f, 540.0f, 0.0f, 180.0f},  {720.0f, 30.0f, 0.0f, 30.0f},  {-190.0f, 170.0f, 0.0f, 0.0f},
        {90.0f, -90.0f, 0.0f, 180.0f}, {45.0f, 44.0f, 0.0f, -1.0f},
    };
    for (const AngleCase& c : cases) {
        EXPECT_NEAR(DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
    }
}

TEST(MathsAngles, LerpAngleGoesTheShortWayAcrossZero) {
    // The result continues from a and is not wrapped: 350 to 10 is a difference of +20, so halfway
    // is 360 and the end is 370. t is clamped, so 2 also gives 370 and -1 gives 350. From 0 to 270
    // the short way is -90, hence -45 at half.
    const std::vector<AngleCase> cases = {
        {350.0f, 10.0f, 0.5f, 360.0f},  {10.0f, 350.0f, 0.5f, 0.0f},
        {350.0f, 10.0f, 0.25f, 355.0f}, {350.0f, 10.0f, 1.0f, 370.0f},
        {350.0f, 10.0f, 2.0f, 370.0f},  {350.0f, 10.0f, -1.0f, 350.0f},
        {0.0f, 270.0f, 0.5f, -45.0f},   {-170.0f, 170.0f, 0.5f, -180.0f},
    };
    for (const AngleCase& c : cases) {
        EXPECT_NEAR(LerpAngle(c.a, c.b, c.t), c.expected, 1e-4f)
            << c.a << " -> " << c.b << " at " << c.t;
    }
}

// Runs a float SmoothDamp at a fixed rate and records what a caller would see.
class MathsSmoothDamp : public ::testing::Test {
protected:
    struct Run {
        float position;
        float velocity;
        float highest;
        float fastest;
    };

    static Run Simulate(float start, float target, float velocity, float smoothTime, float maxSpeed,
                        int hz, float seconds) {
        const float dt = 1.0f / static_cast<float>(hz);
        // Rounded to the nearest frame, so a float product just below a whole number does not drop
        // the last one.
        const int frames = static_cast<int>(std::lround(seconds * static_cast<float>(hz)));
        // The peak starts at the starting position, so a run that only moves away from its target
        // still reports a valid highest point.
        Run run{start, velocity, start, 0.0f};
        for (int i = 0; i < frames; ++i) {
            const float previous = run.position;
            // SmoothDamp takes the velocity by reference and updates it. The same variable has to
            // go back in on the next frame, or the motion would start again from the old speed.
            run.position = SmoothDamp(run.position, target, run.velocity, smoothTime, maxSpeed, dt);
            run.highest = std::max(run.highest, run.position);
            // Measured from the distance really moved, not from the reported velocity, so a cap
            // that limited only the reported number would not pass.
            run.fastest = std::max(run.fastest, std::abs(run.position - previous) / dt);
        }
        return run;
    }
};

TEST_F(MathsSmoothDamp, ConvergesWithoutOvershootWhateverTheStartingVelocity) {
    // Toward the target fast enough to overshoot, at rest, and moving away.
    for (const float startVelocity : {80.0f, 0.0f, -20.0f}) {
        // With w = 2 / 0.3, about 6.67, an undamped approach passes the target once the starting
        // velocity exceeds w times the distance, about 66.7. So 80 would overshoot and has to be
        // held at 10.
        const Run run = Simulate(0.0f, 10.0f, startVelocity, 0.3f, Infinity, 60, 4.0f);
        EXPECT_LE(run.highest, 10.0f) << "start velocity " << startVelocity;
        EXPECT_NEAR(run.position, 10.0f, 1e-3f) << "start velocity " << startVelocity;
        EXPECT_NEAR(run.velocity, 0.0f, 1e-2f) << "start velocity " << startVelocity;
    }
}

TEST_F(MathsSmoothDamp, CarriedVelocityKeepsItMovingPastARestingTarget) {
    float velocity = 5.0f;
    // The start is already on the target, so the overshoot guard must not swallow the velocity:
    // the value moves on past 0, slowing down.
    const float first = SmoothDamp(0.0f, 0.0f, velocity, 0.5f, Infinity, 1.0f / 60.0f);
    EXPECT_GT(first, 0.0f);
    EXPECT_GT(velocity, 0.0f);
    EXPECT_LT(velocity, 5.0f);

    // Carries on from that first step, and the spring has to bring the value back to rest at 0.
    const Run run = Simulate(first, 0.0f, velocity, 0.5f, Infinity, 60, 5.0f);
    EXPECT_NEAR(run.position, 0.0f, 1e-3f);
}

TEST_F(MathsSmoothDamp, RespectsMaxSpeed) {
    // At 5 a second, 3 s covers at most 15 of the 100 units, so the target stays far off and the
    // cap is in force for nearly the whole run.
    const Run run = Simulate(0.0f, 100.0f, 0.0f, 0.3f, 5.0f, 60, 3.0f);
    EXPECT_LE(run.fastest, 5.0f * 1.001f);
    // Shows that the cap is actually approached; without this a damper that barely moved would
    // pass.
    EXPECT_GT(run.fastest, 4.5f);
}

TEST_F(MathsSmoothDamp, SameEndPointAtAnyFrameRate) {
    // The critically damped spring from rest: x(t) = d * (1 - (1 + wt) e^-wt), w = 2 / smoothTime.
    const float smoothTime = 1.0f;
    const float omega = 2.0f / smoothTime;
    // With w = 2 and t = 1 this is 10 * (1 - 3 e^-2), about 5.94, so the value is still well on
    // its way when compared.
    const float exact = 10.0f * (1.0f - (1.0f + omega) * std::exp(-omega));
    for (const int hz : {30, 60, 120}) {
        const Run run = Simulate(0.0f, 10.0f, 0.0f, smoothTime, Infinity, hz, 1.0f);
        EXPECT_NEAR(run.position, exact, 0.02f) << hz << " Hz";
    }
}

TEST_F(MathsSmoothDamp, DegenerateTimesStayFinite) {
    // A paused or rewound clock leaves everything where it was.
    for (const float dt : {0.0f, -1.0f / 60.0f}) {
        float resting = 3.0f;
        EXPECT_EQ(SmoothDamp(1.0f, 5.0f, resting, 0.3f, Infinity, dt), 1.0f) << dt;
        EXPECT_EQ(resting, 3.0f) << dt;
    }

    // A smoothing time of zero would mean a division by zero in 2 / smoothTime. The value must
    // reach the target within one frame and leave a finite velocity.
    float velocity = 3.0f;

    const float snapped = SmoothDamp(1.0f, 5.0f, velocity, 0.0f, Infinity, 1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(snapped));
    EXPECT_TRUE(std::isfinite(velocity));
    EXPECT_NEAR(snapped, 5.0f, 1e-3f);
}

// The vector form: the speed cap is on the length of the velocity, not per axis.
TEST(MathsSmoothDampVector, MovesStraightCappedByOverallSpeed) {
    // The target is 50 away, so 2 s at a speed of 2 covers less than 4 units and the cap holds
    // throughout. Split by axis the speed is 1.2 and 1.6, so a cap on each axis alone would let
    // the length go above 2.
    const Vec3 target{30.0f, 0.0f, 40.0f};
    const Vec3 direction = Normalize(target);
    const float dt = 1.0f / 60.0f;
    Vec3 position{};
    Vec3 velocity{};
    float fastest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        const Vec3 previous = position;
        position = SmoothDamp(position, target, velocity, 0.3f, 2.0f, dt);
        fastest = std::max(fastest, glm::length(position - previous) / dt);
        // Projects the position onto the line to the target; any difference from the projection is
        // sideways drift.
        EXPECT_TRUE(VecNear(position, direction * glm::dot(position, direction), 1e-4f));
    }
    EXPECT_LE(fastest, 2.0f * 1.001f);
    EXPECT_GT(fastest, 1.8f);
}

TEST(MathsSmoothDampVector, CarriedVelocityNeverPushesPastTheTarget) {
    // The target is 13 away and w = 2 / 0.5 = 4, so any starting speed above 4 * 13 = 52 would
    // carry past it. The 100 used here does.
    const Vec3 target{-3.0f, 4.0f, 12.0f};
    const float dt = 1.0f / 60.0f;
    Vec3 position{};
    Vec3 velocity = Normalize(target) * 100.0f;
    for (int i = 0; i < 120; ++i) {
        position = SmoothDamp(position, target, velocity, 0.5f, Infinity, dt);
        // The dot product turns positive once the position crosses the plane through the target,
        // square to the line of approach.
        EXPECT_LE(glm::dot(position - target, target), 0.0f) << "frame " << i;
    }
    EXPECT_TRUE(VecNear(position, target, 1e-3f));
}

TEST(MathsSmoothDampVector, SameEndPointAtAnyFrameRate) {
    // Along the line, offset(t) = (x0 + (v0 + w x0) t) e^-wt with x0 = -13, v0 = 20, w = 4.
    const Vec3 target{-3.0f, 4.0f, 12.0f};
    const Vec3 direction = Normalize(target);
    const float omega = 4.0f;
    // Comes to -45 e^-4, about -0.82, so the position is still short of the target after 1 s. The
    // starting speed of 20 is below 4 * 13 = 52, so no overshoot has to be cut off and the formula
    // holds throughout.
    const float offset = (-13.0f + (20.0f - omega * 13.0f)) * std::exp(-omega);
    const Vec3 exact = target + direction * offset;
    for (const int hz : {30, 60, 120}) {
        const float dt = 1.0f / static_cast<float>(hz);
        Vec3 position{};
        Vec3 velocity = direction * 20.0f;
        // As many frames as the rate, so each run lasts one second.
        for (int i = 0; i < hz; ++i) {
            position = SmoothDamp(position, target, velocity, 2.0f / omega, Infinity, dt);
        }
        EXPECT_TRUE(VecNear(position, exact, 0.02f)) << hz << " Hz";
    }
}

struct LookCase {
    Vec3 forward;
    Vec3 up;
};

TEST(MathsLookRotation, ForwardMatchesAndUpStaysInThePlane) {
    // Neither vector has to be of unit length, and up need not be square to forward, only not
    // parallel to it.
    const std::vector<LookCase> cases = {
        {Forward, Up},
        {-Forward, Up},
        {Right, Up},
        {Vec3{1.0f, 1.0f, 1.0f}, Up},
        {Vec3{0.0f, -2.0f, 0.5f}, Up},
        {Vec3{3.0f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, 5.0f}},
        {Vec3{0.2f, 0.3f, -0.9f}, Vec3{1.0f, 1.0f, 0.0f}},
    };
    for (const LookCase& c : cases) {
        const Quat q = LookRotation(c.forward, c.up);
        const Vec3 forward = Normalize(c.forward);
        const Vec3 up = Rotate(q, Up);
        ASSERT_TRUE(IsUnitRotation(q));
        EXPECT_TRUE(VecNear(Rotate(q, Forward), forward, 1e-5f));
        // The cross product is the normal of the plane through forward and the requested up, so a
        // zero dot product means there is no roll out of that plane. The next check rules out the
        // upside-down solution, which lies in the same plane.
        EXPECT_NEAR(glm::dot(up, Normalize(glm::cross(forward, c.up))), 0.0f, 1e-5f);
        EXPECT_GT(glm::dot(up, c.up), 0.0f);
        // Right is up cross forward in these axes, as y cross z is x. This rejects a mirrored
        // frame, which could pass the checks on forward and up.
        EXPECT_TRUE(VecNear(Rotate(q, Right), Normalize(glm::cross(c.up, forward)), 1e-5f));
    }
    EXPECT_TRUE(SameRotation(LookRotation(Forward), Quat{}));
}

TEST(MathsLookRotation, DegenerateInputsGiveValidRotations) {
    // With no usable direction, whether zero or only 1e-7 long, the answer is the identity.
    EXPECT_TRUE(SameRotation(LookRotation(Vec3{}), Quat{}));
    EXPECT_TRUE(SameRotation(LookRotation(Vec3{0.0f, 0.0f, 1e-7f}), Quat{}));

    // Up is parallel, opposite or zero, so nothing fixes the roll. Any roll is accepted, and only
    // the forward direction and a valid unit rotation are checked.
    const std::vector<LookCase> parallel = {
        {Up, Up},
        {-Up, Up},
        {Vec3{0.0f, 3.0f, 0.0f}, Vec3{0.0f, 0.5f, 0.0f}},
        {Right, Vec3{}},
        {Vec3{1.0f, 2.0f, 3.0f}, Vec3{-2.0f, -4.0f, -6.0f}},
        {Vec3{0.3f, -0.5f, -0.8f}, Vec3{0.6f, -1.0f, -1.6f}},
    };
    for (const LookCase& c : parallel) {
        const Quat q = LookRotation(c.forward, c.up);
        ASSERT_TRUE(IsUnitRotation(q));
        EXPECT_TRUE(VecNear(Rotate(q, Forward), Normalize(c.forward), 1e-5f));
    }
}

struct DirectionPair {
    Vec3 from;
    Vec3 to;
};

TEST(MathsFromToRotation, TakesTheShortestTurn) {
    const std::vector<DirectionPair> cases = {
        {Forward, Right},
        {Vec3{2.0f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, -7.0f}},
        {Vec3{1.0f, 2.0f, 3.0f}, Vec3{-2.0f, 0.5f, 1.0f}},
        {Up, Up},
        {Up, Vec3{0.0f, 1.0f, 1e-4f}},
    };
    for (const DirectionPair& c : cases) {
        const Quat q = FromToRotation(c.from, c.to);
        // Rounding can take the dot product of two unit vectors just past 1, where acos gives NaN,
        // hence the clamp.
        const float between =
            std::acos(std::clamp(glm::dot(Normalize(c.from), Normalize(c.to)), -1.0f, 1.0f));
        ASSERT_TRUE(IsUnitRotation(q));
        EXPECT_TRUE(VecNear(Rotate(q, Normalize(c.from)), Normalize(c.to), 1e-5f));
        // A unit quaternion turns by 2 acos |w|, and the absolute value is there because q and -q
        // are the same rotation. Forward to Right has |w| of about 0.707, which is 90 degrees. A
        // larger angle than the one between the vectors would mean an added twist.
        EXPECT_NEAR(2.0f * std::acos(std::min(std::abs(q.w), 1.0f)), between, 1e-3f);
    }
}

TEST(MathsFromToRotation, OppositeVectorsTurnHalfwayRound) {
    const Vec3 diagonal = Normalize(Vec3{1.0f, 2.0f, 3.0f});
    // Opposite vectors have a zero cross product, so it gives no axis to turn about, and any
    // perpendicular one will do. The last pair is off by only 1e-7, where the cross product is too
    // short to rely on. The axis is therefore left unchecked.
    const std::vector<DirectionPair> cases = {
        {Forward, -Forward},
        {Up, -Up},
        {Right, -Right},
        {-Right, Right},
        {diagonal * 2.0f, diagonal * -5.0f},
        {Vec3{0.0f, 1.0f, 0.0f}, Vec3{1e-7f, -1.0f, 0.0f}},
    };
    for (const DirectionPair& c : cases) {
        const Quat q = FromToRotation(c.from, c.to);
        ASSERT_TRUE(IsUnitRotation(q));
        EXPECT_TRUE(VecNear(Rotate(q, Normalize(c.from)), Normalize(c.to), 1e-5f));
    }
}

using QuatBlend = Quat (*)(Quat, Quat, float);

// Takes the blend as a function pointer, so Nlerp and Slerp are held to the same contract.
class MathsBlend : public ::testing::TestWithParam<QuatBlend> {};

TEST_P(MathsBlend, TakesTheShorterArcAndClampsT) {
    const QuatBlend blend = GetParam();
    const Quat start{};
    // 350 degrees the long way is -10 degrees the short way.
    const Quat end = AngleAxis(350.0f, Up);
    // Makes sure the test really meets the case it is for: the w of 350 degrees is cos 175, about
    // -0.996, and a negative dot product means the blend has to flip one sign to go the short way.
    ASSERT_LT(glm::dot(start, end), 0.0f);

    // Halfway is used because there, by symmetry, Nlerp and Slerp agree, so both can be held to
    // the same -5 degrees.
    EXPECT_TRUE(SameRotation(blend(start, end, 0.5f), AngleAxis(-5.0f, Up)));
    // With the sign of end reversed the dot product is positive and no flip is needed, yet the
    // result must be the same.
    EXPECT_TRUE(SameRotation(blend(start, -end, 0.5f), AngleAxis(-5.0f, Up)));
    EXPECT_TRUE(SameRotation(blend(start, end, 2.0f), end));
    EXPECT_TRUE(SameRotation(blend(start, end, -1.0f), start));
    // The two blends differ at 0.3, so only the unit length is checked.
    EXPECT_TRUE(IsUnitRotation(blend(AngleAxis(30.0f, Right), AngleAxis(120.0f, Up), 0.3f)));
}

INSTANTIATE_TEST_SUITE_P(Maths, MathsBlend, ::testing::Values(&Nlerp, &Slerp),
                         [](const ::testing::TestParamInfo<QuatBlend>& blendInfo) {
                             // The index follows the order in Values above, so a change to that
                             // list needs the same change here or the tests report under the wrong
                             // name.
                             return std::string(blendInfo.index == 0 ? "Nlerp" : "Slerp");
                         });

TEST(MathsAngle, MeasuresTheRotationBetween) {
    EXPECT_NEAR(Angle(AngleAxis(30.0f, Up), AngleAxis(-20.0f, Up)), 50.0f, 1e-3f);
    // Measured the short way round: 20 degrees, not 340.
    EXPECT_NEAR(Angle(AngleAxis(10.0f, Up), AngleAxis(350.0f, Up)), 20.0f, 1e-3f);
    EXPECT_NEAR(Angle(Quat{}, AngleAxis(180.0f, Right)), 180.0f, 1e-3f);
    // Negating a quaternion does not change the rotation, so the angle is 0 and not 360.
    EXPECT_NEAR(Angle(AngleAxis(40.0f, Right), -AngleAxis(40.0f, Right)), 0.0f, 1e-3f);
    // Here w is about 1 - 9.5e-8, less than two float steps below 1. An angle taken from acos of w
    // would be off by several thousandths of a degree and miss this tolerance.
    EXPECT_NEAR(Angle(Quat{}, AngleAxis(0.05f, Forward)), 0.05f, 1e-4f);
}

struct EulerOrderCase {
    Vec3 euler;
    Vec3 vector;
    Vec3 expected;
};

// The first case shows the order. Pitching 90 about x takes Up to Forward, and yawing 90 about y
// then takes Forward to Right. With yaw first, Up would not move and would end at Forward.
TEST(MathsEuler, AppliesRollThenPitchThenYaw) {
    // Expected results worked out by hand with the right-hand rule.
    const std::vector<EulerOrderCase> cases = {
        {Vec3{90.0f, 90.0f, 0.0f}, Up, Right},     {Vec3{90.0f, 90.0f, 0.0f}, Forward, -Up},
        {Vec3{0.0f, 90.0f, 90.0f}, Right, Up},     {Vec3{90.0f, 0.0f, 90.0f}, Right, Forward},
        {Vec3{0.0f, 90.0f, 0.0f}, Forward, Right},
    };
    for (const EulerOrderCase& c : cases) {
        EXPECT_TRUE(VecNear(Rotate(EulerDegrees(c.euler), c.vector), c.expected, 1e-5f));
    }

    const Vec3 euler{25.0f, -70.0f, 130.0f};
    const Vec3 v{0.3f, -1.2f, 2.0f};
    // The innermost rotation acts first: z, then x, then y. Uneven angles make sure that no other
    // order gives the same result by chance.
    const Vec3 stepwise =
        Rotate(AngleAxis(euler.y, Up),
               Rotate(AngleAxis(euler.x, Right), Rotate(AngleAxis(euler.z, Forward), v)));
    EXPECT_TRUE(VecNear(Rotate(EulerDegrees(euler), v), stepwise, 1e-5f));
}

TEST(MathsEuler, RoundTripsWithinRange) {
    // Every pitch lies within 90 degrees of level, counting 350 as -10 and 271 as -89. Only there
    // do the same three angles come back.
    const std::vector<Vec3> angles = {
        {0.0f, 0.0f, 0.0f},     {10.0f, 20.0f, 30.0f},    {350.0f, 200.0f, 1.0f},
        {89.0f, 45.0f, 300.0f}, {271.0f, 359.0f, 179.0f}, {45.0f, 180.0f, 90.0f},
        {0.5f, 0.25f, 359.75f},
    };
    for (const Vec3& euler : angles) {
        const Vec3 back = ToEulerDegrees(EulerDegrees(euler));
        // Compared through DeltaAngle, so that 359.999 and 0 count as close.
        EXPECT_NEAR(DeltaAngle(back.x, euler.x), 0.0f, 1e-2f) << euler.x;
        EXPECT_NEAR(DeltaAngle(back.y, euler.y), 0.0f, 1e-2f) << euler.y;
        EXPECT_NEAR(DeltaAngle(back.z, euler.z), 0.0f, 1e-2f) << euler.z;
    }
}

TEST(MathsEuler, AnyRotationComesBackInRangeAsTheSameRotation) {
    // Includes pitches past 90 and the gimbal-locked +-90, where only the rotation survives.
    const std::vector<Vec3> angles = {
        {90.0f, 30.0f, 0.0f},  {90.0f, 30.0f, 50.0f},   {-90.0f, 10.0f, 20.0f},
        {270.0f, 0.0f, 45.0f}, {120.0f, 40.0f, -60.0f}, {-720.0f, 1000.0f, -1e-6f},
    };
    for (const Vec3& euler : angles) {
        const Vec3 back = ToEulerDegrees(EulerDegrees(euler));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f);
            // 360 itself is excluded. The roll of -1e-6 tests this: adding 360 to it in float
            // rounds to exactly 360, which has to come back as 0.
            EXPECT_LT(back[axis], 360.0f);
        }
        // The rotations are compared, not the angles: a pitch of 120 returns as a different triple
        // for the same turn.
        EXPECT_TRUE(SameRotation(EulerDegrees(back), EulerDegrees(euler)))
            << euler.x << ", " << euler.y << ", " << euler.z;
    }
}

TEST(MathsTransform, ScalesThenRotatesThenTranslates) {
    const Vec3 position{5.0f, -1.0f, 2.0f};
    const Quat rotation = AngleAxis(90.0f, Up);
    const Mat4 matrix = TRS(position, rotation, Vec3{2.0f, 3.0f, 4.0f});
    // Forward scales to 4 along z, turns to face +x, then moves.
    EXPECT_TRUE(VecNear(TransformPoint(matrix, Forward), position + Vec3{4.0f, 0.0f, 0.0f}, 1e-5f));
    // Right scales to 2 along x, and a quarter turn about y takes +x to -z. Rotating before
    // scaling would give 4 here, the z scale.
    EXPECT_TRUE(VecNear(TransformPoint(matrix, Right), position + Vec3{0.0f, 0.0f, -2.0f}, 1e-5f));
    // Up lies on the axis of rotation, so only the scale of 3 changes it.
    EXPECT_TRUE(VecNear(TransformPoint(matrix, Up), position + Vec3{0.0f, 3.0f, 0.0f}, 1e-5f));
    // Scale and rotation leave the origin alone, so what remains is the translation.
    EXPECT_TRUE(VecNear(TransformPoint(matrix, Vec3{}), position, 1e-6f));
}

}  // namespace
