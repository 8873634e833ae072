/*
 * Checks the two-bone solver first as plain geometry, then on real transforms. Solve takes the
 * three joint positions, a target and a bend direction, and returns new mid and tip positions; the
 * root stays put. The tests hold it to unchanged bone lengths, an exact reach where one is
 * possible, a straight limb where it is not, and finite results for collapsed input. The last test
 * passes such a pose to Apply, which turns the bones so that the joints land there.
 */
#include "platform/animation/TwoBoneIK.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <string>

namespace {

using Platform::TwoBoneIK;
using Platform::Vec3;
using Testing::VecNear;

// A limb hanging down the y axis from the origin, its elbow bent 0.1 toward -z.
constexpr Vec3 Root{0.0f, 0.0f, 0.0f};
constexpr Vec3 Mid{0.0f, -0.3f, -0.1f};
constexpr Vec3 Tip{0.0f, -0.6f, 0.0f};
// Both lengths are sqrt(0.09 + 0.01), about 0.316. The limb therefore reaches 0.632 at most, and
// with equal bones it can fold until the tip meets the root.
const float Upper = glm::length(Mid - Root);
const float Lower = glm::length(Tip - Mid);

float Degrees(Vec3 a, Vec3 b) {
    return std::acos(
               std::clamp(glm::dot(Platform::Normalize(a), Platform::Normalize(b)), -1.0f, 1.0f)) *
           Platform::Rad2Deg;
}

::testing::AssertionResult KeepsBoneLengths(Vec3 root, const Platform::TwoBoneIKPose& pose,
                                            float upper, float lower) {
    const float gotUpper = glm::length(pose.mid - root);
    const float gotLower = glm::length(pose.tip - pose.mid);
    // A NaN length fails both comparisons, so a broken pose is reported as a failure instead of
    // slipping through.
    if (std::abs(gotUpper - upper) < 1e-4f && std::abs(gotLower - lower) < 1e-4f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "bones are " << gotUpper << " and " << gotLower
                                         << ", were " << upper << " and " << lower;
}

TEST(TwoBoneIK, ReachesTargetsInReachExactly) {
    const Vec3 targets[] = {
        {0.0f, -0.6f, 0.0f},   // where the tip is
        {0.3f, -0.4f, 0.1f},   // ahead and aside
        {0.0f, 0.5f, 0.0f},    // overhead: the limb swings through the root's other side
        {0.0f, -0.63f, 0.0f},  // nearly straight (the bones add up to 0.632)
        {0.1f, -0.1f, 0.0f},   // close in: a deep fold
        {0.0f, -0.3f, -0.1f},  // on the elbow
    };
    for (const Vec3& target : targets) {
        SCOPED_TRACE(testing::Message()
                     << "target " << target.x << ", " << target.y << ", " << target.z);
        const auto pose = TwoBoneIK::Solve(Root, Mid, Tip, target, {0.0f, 0.0f, -1.0f});
        EXPECT_TRUE(VecNear(pose.tip, target, 1e-5f));
        EXPECT_TRUE(KeepsBoneLengths(Root, pose, Upper, Lower));
    }
}

TEST(TwoBoneIK, OutOfReachLiesStraightTowardTheTarget) {
    // The last target is 0.7 away, just past the 0.632 reach, so the tip has to stop about 0.07
    // short of it.
    const Vec3 targets[] = {{0.0f, -5.0f, 0.0f}, {3.0f, 1.0f, -2.0f}, {0.0f, 0.0f, 0.7f}};
    for (const Vec3& target : targets) {
        const auto pose = TwoBoneIK::Solve(Root, Mid, Tip, target, {0.0f, 0.0f, -1.0f});
        // Straight means that both bones point along the same line. One float step below 1 in the
        // cosine already reads as about 0.02 degrees, so the limit leaves room for rounding.
        EXPECT_LT(Degrees(pose.mid - Root, target - Root), 0.05f);
        EXPECT_LT(Degrees(pose.tip - pose.mid, target - Root), 0.05f);
        EXPECT_TRUE(KeepsBoneLengths(Root, pose, Upper, Lower));
    }
}

TEST(TwoBoneIK, BendsTowardTheHintSide) {
    const Vec3 target{0.0f, -0.4f, 0.0f};
    struct Case {
        Vec3 bend;
        Vec3 expectedSide;
    };
    // The line from root to target is the y axis, so only the x and z parts of a bend can choose a
    // side: (0, -0.3, 2) counts as +z. The last row has nothing left after that, and the elbow
    // stays on its current side, -z.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},   {{-1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}},    // against the current bend
        {{0.0f, -0.3f, 2.0f}, {0.0f, 0.0f, 1.0f}},   // only the part square to the line counts
        {{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},  // along the line: the current bend
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "bend " << c.bend.x << ", " << c.bend.y << ", " << c.bend.z);
        const auto pose = TwoBoneIK::Solve(Root, Mid, Tip, target, c.bend);
        EXPECT_TRUE(VecNear(pose.tip, target, 1e-5f));
        // Dropping y leaves the elbow's offset from the line, about sqrt(0.1 - 0.04) = 0.245 long,
        // which is enough to give a clear direction.
        const Vec3 side = pose.mid - Vec3{0.0f, pose.mid.y, 0.0f};
        EXPECT_LT(Degrees(side, c.expectedSide), 0.01f);
    }
}

TEST(TwoBoneIK, DegenerateLimbsGiveFiniteAnswers) {
    struct Case {
        std::string name;
        Vec3 root, mid, tip, target, bend;
    };
    const Vec3 zero{0.0f};
    // These rows take away what a solve would divide by or take a direction from: target distance,
    // bone length or bend. Some targets cannot be met, such as one 0.5 away with bones of 0 and
    // 0.6, so the tip is not compared with the target.
    const Case cases[] = {
        {"target on the root", Root, Mid, Tip, Root, {0.0f, 0.0f, -1.0f}},
        {"target on the root, equal bones",
         Root,
         {0.0f, -0.3f, 0.0f},
         {0.0f, -0.6f, 0.0f},
         Root,
         zero},
        {"straight limb, no bend",
         Root,
         {0.0f, -0.3f, 0.0f},
         {0.0f, -0.6f, 0.0f},
         {0.0f, -0.4f, 0.0f},
         zero},
        {"zero-length upper bone", Root, Root, Tip, {0.0f, 0.0f, 0.5f}, zero},
        {"zero-length lower bone", Root, Mid, Mid, {0.0f, 0.0f, 0.5f}, zero},
        {"every point the same", Root, Root, Root, {1.0f, 0.0f, 0.0f}, zero},
        {"every point and the target the same", Root, Root, Root, Root, zero},
        {"bend along the target line", Root, Mid, Tip, {0.0f, -0.5f, 0.0f}, {0.0f, -1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pose = TwoBoneIK::Solve(c.root, c.mid, c.tip, c.target, c.bend);
        ASSERT_TRUE(Platform::IsFinite(pose.mid) && Platform::IsFinite(pose.tip));
        // The expected lengths come from the row itself, so a bone that starts at zero length has
        // to stay at zero.
        EXPECT_TRUE(KeepsBoneLengths(c.root, pose, glm::length(c.mid - c.root),
                                     glm::length(c.tip - c.mid)));
    }
}

// The pose turned into bone rotations: the chain below a turned, offset parent lands there.
class TwoBoneIKApplyTest : public Testing::SceneTest {};

TEST_F(TwoBoneIKApplyTest, TurnedBonesPutTheJointsWhereTheSolverSaid) {
    Platform::Transform& body = scene.CreateObject("Body").GetTransform();
    body.SetPositionAndRotation({1.0f, 2.0f, 3.0f}, Platform::EulerDegrees({10.0f, 40.0f, 0.0f}));
    Platform::Transform& root = scene.CreateObject("Root", &body).GetTransform();
    Platform::Transform& mid = scene.CreateObject("Mid", &root).GetTransform();
    Platform::Transform& tip = scene.CreateObject("Tip", &mid).GetTransform();
    // The bones differ, about 0.304 and 0.35, so mixing up the two lengths would show.
    mid.SetLocalPosition({0.0f, -0.3f, -0.05f});
    tip.SetLocalPosition({0.0f, -0.35f, 0.0f});

    const Vec3 target = root.GetPosition() + Vec3{0.2f, -0.3f, 0.3f};
    // Taken before Apply moves anything, because Apply is given both the old joints and the new
    // pose. It gets no tip transform: the tip follows as a child of mid.
    const Platform::TwoBoneIKJoints now{root.GetPosition(), mid.GetPosition(), tip.GetPosition()};
    const auto pose = TwoBoneIK::Solve(now.root, now.mid, now.tip, target, {0.0f, 0.0f, -1.0f});
    TwoBoneIK::Apply(root, mid, now, pose);
    EXPECT_TRUE(VecNear(mid.GetPosition(), pose.mid, 1e-5f));
    // Compared with the target rather than pose.tip, so this covers Solve and Apply together; the
    // target is about 0.47 away, within reach.
    EXPECT_TRUE(VecNear(tip.GetPosition(), target, 1e-5f));
}

}  // namespace
