/*
 * Checks how IKSolveSystem fits the solvers into a frame: after the after-update calls, with rigs
 * first, then full-body solvers, then aim solvers, starting from the unsolved pose. The tests
 * build bipeds in the fixture's scene, give them solvers through the helpers below, and tell from
 * bone positions which solver ran last and what it started from. The last test runs fifty fully
 * equipped characters and counts allocations.
 */
#include "platform/animation/AimIK.h"
#include "platform/animation/FullBodyIK.h"
#include "platform/animation/IKSolveSystem.h"
#include "platform/animation/MultiAimConstraint.h"
#include "platform/animation/Rig.h"
#include "platform/animation/TwoBoneIKConstraint.h"
#include "tests/platform/animation/BipedSkeleton.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <array>

namespace {

using Effector = Platform::FullBodyIK::Effector;
using Bone = Platform::FullBodyIK::Bone;
using Platform::Transform;
using Platform::Vec3;
using Testing::VecNear;

// Moves its point a little every after-update call and pins the right hand to it there,
// as the ragdoll mapper does.
class LateHandPin : public Platform::Component {
public:
    // Must be set before the first frame, as the after-update call uses it without a check.
    Platform::FullBodyIK* ik = nullptr;
    Vec3 goal{0.3f, 1.3f, 0.3f};

protected:
    // Moves the goal before writing it, so after the frame the public goal field holds the very
    // point the solver was given and a test can compare the hand with it.
    void OnLateUpdate() override {
        goal.z += 0.01f;
        auto& hand = ik->GetEffector(Effector::RightHand);
        hand.position = goal;
        hand.positionWeight = 1.0f;
    }
};

class IKSolveSystemTest : public Testing::SceneTest {
protected:
    Transform& Point(Vec3 position) {
        Transform& made = scene.CreateObject("Point").GetTransform();
        made.SetPosition(position);
        return made;
    }
    // A muzzle ahead of the chest that an aim solver turns the chest to point.
    Platform::AimIK& AimChest(const Testing::BipedSkeleton& body, Vec3 target) {
        Transform& chest = body[Bone::Spine];
        // A child of the chest, so that turning the chest swings it round. It is placed in world
        // space, 0.3 m ahead along z.
        Transform& muzzle = scene.CreateObject("Muzzle", &chest).GetTransform();
        muzzle.SetPosition(chest.GetPosition() + Vec3{0.0f, 0.0f, 0.3f});
        auto& aim = body.root->AddComponent<Platform::AimIK>();
        const std::array<Transform*, 1> chain{&chest};
        const std::array<float, 1> weights{1.0f};
        aim.SetBones(chain, weights);
        aim.SetAimTransform(&muzzle);
        aim.SetTargetPosition(target);
        return aim;
    }
    Platform::TwoBoneIKConstraint& ReachRightArm(const Testing::BipedSkeleton& body,
                                                 Transform& target) {
        // Hung under the body's root object, where a Rig added to that object takes it in. The
        // tests add the rig both before and after this call.
        auto& reach = scene.CreateObject("Reach", &body.root->GetTransform())
                          .AddComponent<Platform::TwoBoneIKConstraint>();
        reach.SetBones(&body[Bone::RightUpperArm], &body[Bone::RightForearm],
                       &body[Bone::RightHand]);
        reach.SetTarget(&target);
        return reach;
    }
};

TEST_F(IKSolveSystemTest, AGoalSetInAnAfterUpdateCallIsUsedInThatFrame) {
    const auto body = Testing::BipedSkeleton::Build(scene);
    auto& pin = body.root->AddComponent<LateHandPin>();
    pin.ik = &body.AddFullBodyIK();
    for (int frame = 0; frame < 3; ++frame) {
        RunFrame();
        // The goal moves 1 cm a frame and the tolerance is 0.1 mm, so a solver running before the
        // after-update calls would miss by a whole step.
        EXPECT_TRUE(VecNear(body[Bone::RightHand].GetPosition(), pin.goal, 1e-4f))
            << "frame " << frame;
    }
}

TEST_F(IKSolveSystemTest, RigsSolveFirstThenFullBodyThenAim) {
    const auto body = Testing::BipedSkeleton::Build(scene);
    // Enabled in the opposite order to the one they solve in.
    const Vec3 aimTarget{5.0f, 1.4f, 5.0f};
    auto& aim = AimChest(body, aimTarget);
    auto& ik = body.AddFullBodyIK();
    const Vec3 handGoal{0.3f, 1.3f, 0.35f};
    ik.GetEffector(Effector::RightHand).position = handGoal;
    ik.GetEffector(Effector::RightHand).positionWeight = 1.0f;
    // About 0.27 m from the full-body goal, so the hand's place tells which of the two solved
    // last.
    ReachRightArm(body, Point({0.4f, 1.1f, 0.2f}));
    body.root->AddComponent<Platform::Rig>();

    // Switched off at first because turning the chest carries the arm, which would hide whether
    // the full-body solver had placed the hand.
    aim.SetEnabled(false);
    RunFrame();
    EXPECT_TRUE(VecNear(body[Bone::RightHand].GetPosition(), handGoal, 1e-4f))
        << "the full-body solver had the last word over the rig";

    aim.SetEnabled(true);
    RunFrame();
    // The target lies about 45 degrees to the side, so the chest's turn sweeps the hand some 0.35
    // m away from its goal. Had the aim solver run before the full-body one, the hand would be
    // back on the goal.
    EXPECT_LT(aim.AimError(), 0.5f);
    EXPECT_GT(glm::length(body[Bone::RightHand].GetPosition() - handGoal), 0.05f)
        << "the aim solver turned the chest after the hand was placed";
}

TEST_F(IKSolveSystemTest, EveryFrameSolvesFromTheUnsolvedPose) {
    const auto body = Testing::BipedSkeleton::Build(scene);
    auto& ik = body.AddFullBodyIK();
    Transform& pelvis = body[Bone::Pelvis];
    const Vec3 standing = pelvis.GetPosition();
    // Far enough away that the lean is cut to 0.45 m. If a frame started from the last solved
    // pose, the second would add another 0.45 m and end at 0.9 m.
    ik.GetEffector(Effector::Body).position = standing + Vec3{0.0f, 0.0f, 50.0f};
    ik.GetEffector(Effector::Body).positionWeight = 1.0f;
    const Vec3 leaning = standing + Vec3{0.0f, 0.0f, 0.45f};  // its bounded most
    for (int frame = 0; frame < 3; ++frame) {
        RunFrame();
        EXPECT_TRUE(VecNear(pelvis.GetPosition(), leaning, 1e-4f)) << "frame " << frame;
    }
    // A pose written by other code (an animator, the game) is the new starting point.
    const Vec3 stepped = standing + Vec3{0.0f, 0.0f, 1.0f};
    // Written over a solved pose, this must be kept as the new base and not undone when the next
    // frame puts the unsolved pose back. The goal is still 49 m ahead, so the pelvis leans the
    // full 0.45 m from here and ends 1.45 m from where it first stood.
    pelvis.SetPosition(stepped);
    RunFrame();
    EXPECT_TRUE(VecNear(pelvis.GetPosition(), stepped + Vec3{0.0f, 0.0f, 0.45f}, 1e-4f));
    // And switching the solver off gives it back.
    ik.SetEnabled(false);
    RunFrame();
    EXPECT_TRUE(VecNear(pelvis.GetPosition(), stepped, 1e-6f));
}

TEST_F(IKSolveSystemTest, SteadyFramesOfFiftyCharactersAllocateNothing) {
    std::vector<Testing::BipedSkeleton> bodies;
    std::vector<LateHandPin*> pins;
    for (int i = 0; i < 50; ++i) {
        const auto body = Testing::BipedSkeleton::Build(scene, {2.0f * float(i), 0.0f, 0.0f});
        auto& pin = body.root->AddComponent<LateHandPin>();
        pin.ik = &body.AddFullBodyIK();
        // The pin adds 1 cm a frame, 0.65 m over the 65 frames run below. The goal starts about
        // 0.37 m from the shoulder and ends about 0.9 m away, past the 0.6 m arm, so the counted
        // frames cover goals both in and out of reach.
        pin.goal = body[Bone::RightHand].GetPosition() + Vec3{0.1f, 0.3f, 0.2f};
        auto& feet = pin.ik->GetEffector(Effector::LeftFoot);
        feet.position = body[Bone::LeftFoot].GetPosition() + Vec3{0.0f, 0.1f, 0.1f};
        feet.positionWeight = 1.0f;
        auto& aim = AimChest(body, body[Bone::Spine].GetPosition() + Vec3{3.0f, 1.0f, 5.0f});
        // A partial weight makes the aim solver blend its result with the incoming pose.
        aim.SetWeight(0.5f);
        body.root->AddComponent<Platform::Rig>();
        ReachRightArm(body, Point(body[Bone::LeftHand].GetPosition()));
        auto& look = scene.CreateObject("Look", &body.root->GetTransform())
                         .AddComponent<Platform::MultiAimConstraint>();
        look.SetConstrainedObject(&body[Bone::Head]);
        look.AddSource(Point({0.0f, 10.0f, 10.0f}));
        bodies.push_back(body);
        pins.push_back(&pin);
    }
    Testing::Recorder::log = nullptr;
    // Lets buffers that grow on first use reach their size before counting starts.
    RunFrames(5);

    Testing::AllocationCounter counter;
    RunFrames(60);
    EXPECT_EQ(counter.Count(), 0u);
    // A count of zero would also come from solvers that did nothing, so one character's foot is
    // checked against its goal. The two lists are filled together, so index 7 is the same
    // character in both, and aiming the chest does not move its legs.
    const auto& foot = pins[7]->ik->GetEffector(Effector::LeftFoot);
    EXPECT_TRUE(VecNear(bodies[7][Bone::LeftFoot].GetPosition(), foot.position, 1e-3f))
        << "the solvers ran";
}

}  // namespace
