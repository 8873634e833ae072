/*
 * Poses a biped through FullBodyIK and checks where its bones end up. A test sets goals and
 * weights on the solver, or reshapes the body, then runs a frame and reads the bones back, since
 * the solver acts inside RunFrame. Expected values come from the goal, from limb lengths or from a
 * pose read before the frame. Tests that go through several effectors on the shared body set the
 * last one's weights back to zero before the next case, or its goal would go on pulling.
 */
#include "platform/animation/FullBodyIK.h"
#include "tests/platform/animation/BipedSkeleton.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <string>
#include <vector>

namespace {

using Effector = Platform::FullBodyIK::Effector;
using Bone = Platform::FullBodyIK::Bone;
using Platform::Quat;
using Platform::Vec3;
using Testing::SameRotation;
using Testing::VecNear;

constexpr float Millimetre = 0.001f;

// Normalising leaves the dot product as the cosine of the angle. Rounding can push that just past
// 1 for parallel vectors, where acos gives NaN and every comparison on the result would fail, so
// it is clamped first.
float Degrees(Vec3 a, Vec3 b) {
    return std::acos(
               std::clamp(glm::dot(Platform::Normalize(a), Platform::Normalize(b)), -1.0f, 1.0f)) *
           Platform::Rad2Deg;
}

// A standing biped with its solver, solved by running frames.
class FullBodyIKTest : public Testing::SceneTest {
protected:
    // Declared before the solver because members are initialised in this order and the solver's
    // reference is taken from the finished body.
    Testing::BipedSkeleton body = Testing::BipedSkeleton::Build(scene);
    Platform::FullBodyIK& ik = body.AddFullBodyIK();

    Vec3 At(Bone bone) const { return body[bone].GetPosition(); }
    // Leaves the effector's rotation goal and weight as they were. A call with weight zero
    // releases the effector again.
    void Pull(Effector effector, Vec3 position, float weight) {
        auto& goal = ik.GetEffector(effector);
        goal.position = position;
        goal.positionWeight = weight;
    }
    // Returns copies in the order of body.bones, so a list taken before a frame can be compared
    // element by element with one taken after it.
    std::vector<Vec3> Positions() const {
        std::vector<Vec3> all;
        for (const Platform::Transform* bone : body.bones) {
            all.push_back(bone->GetPosition());
        }
        return all;
    }
    std::vector<Quat> Rotations() const {
        std::vector<Quat> all;
        for (const Platform::Transform* bone : body.bones) {
            all.push_back(bone->GetRotation());
        }
        return all;
    }
};

TEST_F(FullBodyIKTest, LimbGoalsInReachAreMetAtFullWeight) {
    struct Case {
        Effector effector;
        Bone tip;
        Vec3 goal;
    };
    // The shoulders stand at height 1.5 and the hips at 0.95. The hand goal nearest its limit is
    // the one straight ahead, 0.55 m away for a 0.6 m arm; the farthest foot goal is the step
    // back, about 0.76 m away for a 0.9 m leg.
    const Case cases[] = {
        {Effector::RightHand, Bone::RightHand, {0.35f, 1.3f, 0.35f}},  // reaching forward
        {Effector::RightHand, Bone::RightHand, {0.2f, 1.5f, 0.55f}},   // straight ahead
        {Effector::LeftHand, Bone::LeftHand, {-0.5f, 1.6f, -0.1f}},    // up and out
        {Effector::LeftHand, Bone::LeftHand, {0.0f, 1.3f, 0.25f}},     // across the body
        {Effector::LeftFoot, Bone::LeftFoot, {-0.1f, 0.4f, 0.4f}},     // a kick
        {Effector::RightFoot, Bone::RightFoot, {0.15f, 0.2f, -0.1f}},  // a step back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effector " << int(c.effector));
        const Vec3 pelvis = At(Bone::Pelvis);
        Pull(c.effector, c.goal, 1.0f);
        RunFrame();
        EXPECT_LT(glm::length(At(c.tip) - c.goal), Millimetre);
        EXPECT_TRUE(VecNear(At(Bone::Pelvis), pelvis)) << "a goal in reach moves no body";
        Pull(c.effector, {}, 0.0f);
    }
}

// The share of the way travelled is the product of the two weights: an effector at 0.5 under a
// master weight of 0.5 moves the hand a quarter of the way, and a zero in either leaves it where
// it was.
TEST_F(FullBodyIKTest, HalfWeightGoesHalfWayFromTheAnimatedPosition) {
    struct Case {
        float effectorWeight;
        float masterWeight;
        float share;
    };
    const Case cases[] = {{0.5f, 1.0f, 0.5f},
                          {1.0f, 0.5f, 0.5f},
                          {0.5f, 0.5f, 0.25f},
                          {0.0f, 1.0f, 0.0f},
                          {1.0f, 0.0f, 0.0f}};
    const Vec3 goal{0.3f, 1.35f, 0.4f};
    const Vec3 animated = At(Bone::RightHand);  // each frame starts from it again
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.effectorWeight << " x " << c.masterWeight);
        Pull(Effector::RightHand, goal, c.effectorWeight);
        ik.SetPositionWeight(c.masterWeight);
        RunFrame();
        // The hand should lie on the straight line from its animated position to the goal. Both
        // ends are within the arm's reach, so the points between them are too, and no lean of the
        // body disturbs the result.
        EXPECT_LT(glm::length(At(Bone::RightHand) - (animated + c.share * (goal - animated))),
                  Millimetre);
    }
}

// A limb that can't arrive points at its goal, while the pelvis shifts to help by at most half a
// leg length, here 0.45 m, however far away the goal lies.
TEST_F(FullBodyIKTest, GoalsOutOfReachLeaveTheLimbStraightTowardThem) {
    const Vec3 pelvis = At(Bone::Pelvis);
    const float legLength = 0.9f;
    struct Case {
        Effector effector;
        Bone root;
        Bone mid;
        Bone tip;
        Vec3 goal;
    };
    const Case cases[] = {
        {Effector::RightHand,
         Bone::RightUpperArm,
         Bone::RightForearm,
         Bone::RightHand,
         {3.0f, 4.0f, 5.0f}},
        {Effector::LeftHand,
         Bone::LeftUpperArm,
         Bone::LeftForearm,
         Bone::LeftHand,
         {-0.2f, 1.5f, -40.0f}},
        {Effector::LeftFoot, Bone::LeftThigh, Bone::LeftCalf, Bone::LeftFoot, {-0.1f, -3.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effector " << int(c.effector));
        Pull(c.effector, c.goal, 1.0f);
        RunFrame();
        // The root joint is read after the frame, because the lean has moved it. Both halves of
        // the limb are held against the same line from root to goal, so passing both checks means
        // the limb is straight as well as rightly aimed.
        EXPECT_LT(Degrees(At(c.mid) - At(c.root), c.goal - At(c.root)), 0.1f);
        EXPECT_LT(Degrees(At(c.tip) - At(c.mid), c.goal - At(c.root)), 0.1f);
        const Vec3 shift = At(Bone::Pelvis) - pelvis;
        EXPECT_GT(glm::dot(shift, c.goal - pelvis), 0.0f) << "the body leans toward the goal";
        EXPECT_LE(glm::length(shift), 0.5f * legLength + 1e-4f) << "by a bounded amount";
        Pull(c.effector, {}, 0.0f);
    }
}

// Limb lengths are the body's as it stands in each frame: a character scaled between frames
// reaches, and is pulled, by its new size.
TEST_F(FullBodyIKTest, ABodyScaledBetweenFramesReachesAndLeansByItsNewSize) {
    const float armLength = 0.6f;
    const float legLength = 0.9f;
    Pull(Effector::RightHand, {3.0f, 4.0f, 5.0f}, 1.0f);  // far out of reach at every size
    // Growing, shrinking and coming back to 1 would expose a length kept from an earlier frame.
    for (const float scale : {1.0f, 2.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        body.root->GetTransform().SetLocalScale(Vec3{scale});
        RunFrame();
        EXPECT_NEAR(glm::length(At(Bone::RightHand) - At(Bone::RightUpperArm)), armLength * scale,
                    1e-4f)
            << "the arm lies straight at its length";
        // The skeleton's pelvis stands 1 m above its root, so scaling the root puts it at a height
        // equal to the scale. At scale 2 the arm should measure 1.2 m and the pelvis move 0.9 m;
        // at 0.5, 0.3 m and 0.225 m.
        const Vec3 unsolvedPelvis{0.0f, scale, 0.0f};
        EXPECT_NEAR(glm::length(At(Bone::Pelvis) - unsolvedPelvis), 0.5f * legLength * scale, 1e-4f)
            << "the pull is bounded by the legs as long as they are now";
    }
}

// A limb is measured from its bones' offsets only where that is exact; through an extra bone
// between two joints, or across a bone stretched along its length, it is measured by where
// its joints are. Each goal lies within the arm's true reach but past what its offsets alone
// would give, so a limb measured wrongly would drag the body toward the goal.
TEST_F(FullBodyIKTest, LimbsWithTwistBonesOrStretchedBonesAreMeasuredByTheirJoints) {
    struct Case {
        const char* what;
        void (*reshape)(Platform::Scene& where, const Testing::BipedSkeleton& biped);
        float reach;  // from the shoulder, straight ahead
    };
    // Upper arm and forearm are 0.3 m each. With the twist bone, the forearm's own offset covers
    // just the lower 0.15 m, so offsets add up to 0.45 m though the arm still reaches 0.6 m. The
    // stretched forearm spans 0.6 m, which gives a reach of 0.9 m where unscaled offsets give 0.6
    // m. Goals at 0.55 m and 0.85 m fall between the two measures.
    const Case cases[] = {
        {"a twist bone half-way down the upper arm",
         [](Platform::Scene& where, const Testing::BipedSkeleton& biped) {
             Platform::Transform& upperArm = biped[Bone::RightUpperArm];
             Platform::Transform& forearm = biped[Bone::RightForearm];
             Platform::Transform& twist = where.CreateObject("Twist", &upperArm).GetTransform();
             // The twist bone is placed before the forearm hangs from it; moving it afterwards
             // would carry the forearm along.
             twist.SetPosition(0.5f * (upperArm.GetPosition() + forearm.GetPosition()));
             forearm.SetParent(&twist);
         },
         0.55f},  // the offsets alone: 0.45 m
        {"a forearm stretched to twice its length",
         [](Platform::Scene&, const Testing::BipedSkeleton& biped) {
             biped[Bone::RightForearm].SetLocalScale({1.0f, 2.0f, 1.0f});
         },
         0.85f},  // the offsets alone: 0.6 m
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps the new bodies 5 m apart and clear of the fixture's own body at the origin.
        x += 5.0f;
        const auto biped = Testing::BipedSkeleton::Build(scene, {x, 0.0f, 0.0f}, c.what);
        // The reshaping comes before the solver is added and before the goal is worked out from
        // the shoulder, so both start from the changed skeleton.
        c.reshape(scene, biped);
        Platform::FullBodyIK& solver = biped.AddFullBodyIK();
        const Vec3 pelvis = biped[Bone::Pelvis].GetPosition();
        const Vec3 goal = biped[Bone::RightUpperArm].GetPosition() + Vec3{0.0f, 0.0f, c.reach};
        auto& hand = solver.GetEffector(Effector::RightHand);
        hand.position = goal;
        hand.positionWeight = 1.0f;
        RunFrame();
        EXPECT_LT(glm::length(biped[Bone::RightHand].GetPosition() - goal), Millimetre);
        EXPECT_TRUE(VecNear(biped[Bone::Pelvis].GetPosition(), pelvis));
    }
}

TEST_F(FullBodyIKTest, LimbsBendTheWayTheyAreBentOrElseElbowsBackAndKneesForward) {
    // Straighten the right arm and leg; the left ones keep the skeleton's slight bends.
    body[Bone::RightForearm].SetPosition({0.2f, 1.2f, 0.0f});
    // Set after the forearm, since moving a parent carries its children with it. The same goes for
    // the calf and foot below.
    body[Bone::RightHand].SetPosition({0.2f, 0.9f, 0.0f});
    body[Bone::RightCalf].SetPosition({0.1f, 0.5f, 0.0f});
    body[Bone::RightFoot].SetPosition({0.1f, 0.05f, 0.0f});
    struct Case {
        Effector effector;
        Bone mid;
        Vec3 goal;
        float side;  // the sign of the mid joint's z
    };
    const Case cases[] = {
        {Effector::RightHand, Bone::RightForearm, {0.2f, 1.1f, 0.0f}, -1.0f},
        {Effector::LeftHand, Bone::LeftForearm, {-0.2f, 1.1f, 0.0f}, -1.0f},
        {Effector::RightFoot, Bone::RightCalf, {0.1f, 0.4f, 0.0f}, 1.0f},
        {Effector::LeftFoot, Bone::LeftCalf, {-0.1f, 0.4f, 0.0f}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effector " << int(c.effector));
        Pull(c.effector, c.goal, 1.0f);
        RunFrame();
        // The goals lie straight below the shoulder or hip, so the bend shows up in z. For the
        // right hand 0.4 m away with 0.3 m bones, the elbow stands off by the root of 0.09 - 0.04,
        // about 0.22 m; for the right foot 0.55 m away with 0.45 m bones, the knee stands off by
        // about 0.36 m. Both clear the 0.1 limit, which a nearly straight limb would not.
        EXPECT_GT(At(c.mid).z * c.side, 0.1f);
        Pull(c.effector, {}, 0.0f);
    }
}

TEST_F(FullBodyIKTest, AwkwardGoalsAndBodiesNeverGiveNaN) {
    struct Case {
        std::string name;
        Effector effector;
        Vec3 goal;
    };
    // The first cases put a joint on top of the one it hangs from or next to it, where a direction
    // can have zero length. The last ones are not finite, or are finite but overflow once squared:
    // 1e30 squared is far above the largest float.
    const Case cases[] = {
        {"hand on its own shoulder", Effector::RightHand, {0.2f, 1.5f, 0.0f}},
        {"hand on its elbow", Effector::RightHand, {0.2f, 1.5f - 0.299333f, -0.02f}},
        {"foot on its hip", Effector::LeftFoot, {-0.1f, 0.95f, 0.0f}},
        {"body on the chest", Effector::Body, {0.0f, 1.4f, 0.0f}},
        {"shoulder on the chest", Effector::LeftShoulder, {0.0f, 1.4f, 0.0f}},
        {"not a number", Effector::RightHand, {std::nanf(""), 1.0f, 0.0f}},
        {"infinitely far", Effector::Body, {INFINITY, 0.0f, 0.0f}},
        {"far past any world", Effector::RightHand, {1e30f, 0.0f, 0.0f}},
        {"far past any world", Effector::Body, {0.0f, -1e30f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pull(c.effector, c.goal, 1.0f);
        // A quaternion of zeros has no length to divide by, so normalising it unguarded would give
        // NaN. At full weight it can't be hidden by blending with the animated rotation.
        ik.GetEffector(c.effector).rotation = Quat{0.0f, 0.0f, 0.0f, 0.0f};
        ik.GetEffector(c.effector).rotationWeight = 1.0f;
        RunFrame();
        for (const Vec3& position : Positions()) {
            ASSERT_TRUE(Platform::IsFinite(position));
        }
        Pull(c.effector, {}, 0.0f);
        ik.GetEffector(c.effector).rotationWeight = 0.0f;
    }
    // The positions alone would not show a bad rotation on an end bone, so the engine's own count
    // is checked as well.
    EXPECT_EQ(engine.NonFinitePoseCount(), 0);
}

TEST_F(FullBodyIKTest, ABodyWhoseBonesAllMeetStaysFinite) {
    for (Platform::Transform* bone : body.bones) {
        bone->SetPosition({0.0f, 1.0f, 0.0f});
    }
    // With the joints on one point, limb lengths and directions vanish together, and here the
    // effectors pull at the same time instead of one by one.
    for (int i = 0; i < Platform::FullBodyIK::EffectorCount; ++i) {
        Pull(static_cast<Effector>(i), {0.5f, 1.5f, 0.5f}, 1.0f);
    }
    RunFrame();
    for (const Vec3& position : Positions()) {
        EXPECT_TRUE(Platform::IsFinite(position));
    }
    EXPECT_EQ(engine.NonFinitePoseCount(), 0);
}

TEST_F(FullBodyIKTest, ZeroWeightsLeaveThePoseUntouched) {
    const auto positions = Positions();
    const auto rotations = Rotations();
    // Weights are left at their initial zero while the goals are set far from the pose, so a goal
    // that leaked through would show. The comparison is exact: even a rounding change from
    // rewriting a bone counts as touching it.
    for (int i = 0; i < Platform::FullBodyIK::EffectorCount; ++i) {
        auto& goal = ik.GetEffector(static_cast<Effector>(i));
        goal.position = {1.0f, 2.0f, 3.0f};
        goal.rotation = Platform::EulerDegrees({30.0f, 60.0f, 90.0f});
    }
    RunFrame();
    EXPECT_EQ(Positions(), positions);
    EXPECT_EQ(Rotations(), rotations);
}

TEST_F(FullBodyIKTest, HandsAndFeetTakeRotationGoalsByWeight) {
    const Quat goal = Platform::EulerDegrees({0.0f, 90.0f, 45.0f});
    for (const auto& [effector, bone] : {std::pair{Effector::LeftHand, Bone::LeftHand},
                                         std::pair{Effector::RightFoot, Bone::RightFoot}}) {
        const Quat animated = body[bone].GetRotation();
        ik.GetEffector(effector).rotation = goal;
        ik.GetEffector(effector).rotationWeight = 1.0f;
        RunFrame();
        EXPECT_TRUE(SameRotation(body[bone].GetRotation(), goal));
        // The half-weight frame follows one that reached the goal. It has to blend from the
        // animated rotation again; blending from the last result would leave the bone at the goal,
        // turned by the full angle instead of half.
        ik.GetEffector(effector).rotationWeight = 0.5f;
        RunFrame();
        EXPECT_NEAR(Platform::Angle(animated, body[bone].GetRotation()),
                    Platform::Angle(animated, goal) / 2.0f, 0.01f);
        ik.GetEffector(effector).rotationWeight = 0.0f;
    }
}

TEST_F(FullBodyIKTest, TheBodyEffectorMovesThePelvisWhileFootGoalsHold) {
    const Vec3 pelvis = At(Bone::Pelvis);
    const Vec3 leftFoot = At(Bone::LeftFoot);
    const Vec3 rightFoot = At(Bone::RightFoot);
    Pull(Effector::LeftFoot, leftFoot, 1.0f);
    Pull(Effector::RightFoot, rightFoot, 1.0f);

    // This shift is about 0.22 m long, inside the 0.45 m limit, so the pelvis should arrive
    // exactly. It also brings the hips nearer the feet, which lets the knees bend while the feet
    // stay put.
    Pull(Effector::Body, pelvis + Vec3{0.0f, -0.2f, 0.1f}, 1.0f);
    RunFrame();
    EXPECT_TRUE(VecNear(At(Bone::Pelvis), pelvis + Vec3{0.0f, -0.2f, 0.1f}));
    EXPECT_LT(glm::length(At(Bone::LeftFoot) - leftFoot), Millimetre);
    EXPECT_LT(glm::length(At(Bone::RightFoot) - rightFoot), Millimetre);

    // A far goal, as the titan's helicopter: the body leans its bounded most.
    Pull(Effector::Body, pelvis + Vec3{0.0f, 30.0f, 40.0f}, 1.0f);
    RunFrame();
    // The offset is 50 m long with direction (0, 0.6, 0.8). Cut to 0.45 m, it moves the pelvis by
    // (0, 0.27, 0.36).
    EXPECT_TRUE(VecNear(At(Bone::Pelvis), pelvis + 0.45f * Vec3{0.0f, 0.6f, 0.8f}, 1e-3f));
}

TEST_F(FullBodyIKTest, ShoulderGoalsTurnTheChestAndTheHeadKeepsItsLook) {
    const Vec3 shoulder = At(Bone::RightUpperArm);
    const Vec3 chest = At(Bone::Spine);
    const Quat head = body[Bone::Head].GetRotation();
    // Turning the shoulder's offset about the chest keeps its length, so the goal can be met by
    // rotating the chest alone. The head would turn along with its parent unless the solver gave
    // it back its world rotation.
    const Vec3 goal = chest + Platform::AngleAxis(-30.0f, Platform::Up) * (shoulder - chest);
    Pull(Effector::RightShoulder, goal, 1.0f);
    RunFrame();
    EXPECT_TRUE(VecNear(At(Bone::RightUpperArm), goal));
    EXPECT_TRUE(SameRotation(body[Bone::Head].GetRotation(), head));
}

// With the pelvis held (no body pull), a hand goal past the arm's reach leans the chest
// just enough to meet it, up to the greatest lean, and the head keeps its look.
TEST_F(FullBodyIKTest, TheChestLeansForAHandGoalJustOutOfReach) {
    ik.SetBodyPull(0.0f);
    const Vec3 shoulder = At(Bone::RightUpperArm);
    const float reach = glm::length(At(Bone::RightForearm) - shoulder) +
                        glm::length(At(Bone::RightHand) - At(Bone::RightForearm));
    // Points from the shoulder to the hanging hand, so it runs down the arm, and the goals below
    // lie under the hand.
    const Vec3 up = Platform::Normalize(At(Bone::RightHand) - shoulder);
    struct Case {
        float beyond;  // past the arm's reach, along the arm
        float maxLean;
        bool met;
    };
    // With a reach of 0.6 m, the first goal is 0.62 m from the shoulder, so the chest has to bring
    // the shoulder about 2 cm nearer. A greatest lean of zero leaves the 5 cm gap open, and no
    // lean within 30 degrees closes one of 3 m.
    const Case cases[] = {
        {0.02f, 30.0f, true}, {0.05f, 30.0f, true}, {0.05f, 0.0f, false}, {3.0f, 30.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "beyond " << c.beyond << ", lean " << c.maxLean);
        ik.SetMaxChestLean(c.maxLean);
        const Vec3 pelvis = At(Bone::Pelvis);
        const Quat chest = body[Bone::Spine].GetRotation();
        const Quat head = body[Bone::Head].GetRotation();
        const Vec3 goal = shoulder + (reach + c.beyond) * up;
        Pull(Effector::RightHand, goal, 1.0f);
        RunFrame();
        EXPECT_EQ(glm::length(At(Bone::RightHand) - goal) < Millimetre, c.met);
        EXPECT_TRUE(VecNear(At(Bone::Pelvis), pelvis));
        // Comparing the chest's up axis before and after measures its tilt; a turn about that axis
        // would not count.
        const float lean =
            Degrees(body[Bone::Spine].GetRotation() * Platform::Up, chest * Platform::Up);
        EXPECT_LE(lean, c.maxLean + 0.01f);
        EXPECT_TRUE(SameRotation(body[Bone::Head].GetRotation(), head));
        Pull(Effector::RightHand, {}, 0.0f);
        RunFrame();  // the animated pose is not reset between cases: stand again
        body[Bone::Spine].SetRotation(chest);
    }
}

TEST_F(FullBodyIKTest, ADisabledSolverBendsNothing) {
    const auto positions = Positions();
    Pull(Effector::RightHand, {0.3f, 1.3f, 0.4f}, 1.0f);
    // The goal is in reach and at full weight, so being disabled is the one thing that keeps the
    // arm still.
    ik.SetEnabled(false);
    RunFrame();
    EXPECT_EQ(Positions(), positions);
}

}  // namespace
