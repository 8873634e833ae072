#include "platform/animation/FullBodyIK.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CharacterPipelineScene.h"
#include "tests/support/MathsMatchers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Platform::FullBodyIK;
using Platform::Transform;
using Platform::Vec3;
using Testing::CharacterPipelineScene;
using Testing::RagdollHand;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whole frames, physics and all, of fifty hanging soldiers: the anchors fly about, the
// joints drag the ragdolls' hands after them and the mappers pin the bodies' hands there.
TEST(CharacterPipelineAllocationTest, SteadyFramesOfFiftyHangingSoldiersAllocateNothing) {
    CharacterPipelineScene crowd{50};
    float time = 0.0f;
    const auto frame = [&] {
        time += CharacterPipelineScene::FrameSeconds;
        crowd.Sway(time, RagdollHand::MovedByPhysics);
        crowd.engine.RunFrame(CharacterPipelineScene::FrameSeconds);
    };
    for (int i = 0; i < 10; ++i) {
        frame();  // warm-up: the first steps of the joints and the solvers' bone lists
    }
    const Transform& body = *crowd.soldiers.back().root->Find("Body");
    const Transform& ragdollHand = *crowd.soldiers.back().hand.transform;
    const Transform& hips = *body.Find("Hips");
    const Platform::Quat hipsBefore = hips.GetLocalRotation();
    const Vec3 handBefore = ragdollHand.GetPosition();

    Testing::AllocationCounter counter;
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    EXPECT_EQ(counter.Count(), 0u);

    // The frames did the whole pipeline's work.
    EXPECT_TRUE(crowd.soldiers.back().animator->IsInTransition());
    EXPECT_NE(hips.GetLocalRotation(), hipsBefore) << "the clips were sampled";
    EXPECT_GT(glm::length(ragdollHand.GetPosition() - handBefore), 0.01f)
        << "the anchor dragged the ragdoll's hand";
    const auto& ik = *body.GetSceneObject().GetComponent<FullBodyIK>();
    const Platform::FullBodyIKEffector& goal = ik.GetEffector(FullBodyIK::Effector::RightHand);
    EXPECT_EQ(goal.positionWeight, 1.0f);
    EXPECT_TRUE(Testing::VecNear(goal.position, ragdollHand.GetPosition(), 1e-5f))
        << "the mapper pinned the hand to the ragdoll's";
    EXPECT_TRUE(Finite(body.Find("Hips/Chest/Arm.R/Forearm/Hand")->GetPosition()));
}

}  // namespace
