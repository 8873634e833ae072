// Still bodies sleep, jointed ones too, and wake when what they hang from moves or
// lets go of them; the hanging-off-a-helicopter case is the one that matters.
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace Platform;

constexpr float Step = 1.0f / 120.0f;
constexpr int FiveSeconds = 600;

class PhysicsSleepTest : public Testing::SceneTest {
protected:
    // Three links on hinges under a body of mass zero at the origin. The anchor has no
    // collider, so nothing but the joint ties the links to it.
    void HangChain(bool kinematic) {
        SceneObject& top = scene.CreateObject("Anchor");
        anchor = &top.AddComponent<RigidBody>();
        anchor->SetMass(0.0f);
        anchor->SetKinematic(kinematic);
        RigidBody* above = anchor;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            SceneObject& link = scene.CreateObject("Link");
            link.GetTransform().SetPosition({0.0f, -0.5f - static_cast<float>(i), 0.0f});
            link.AddComponent<BoxCollider>().SetSize({0.2f, 1.0f, 0.2f});
            chain[i] = &link.AddComponent<RigidBody>();
            HingeJoint& hinge = link.AddComponent<HingeJoint>();
            hinge.SetAnchorAndAxis({0.0f, 0.5f, 0.0f}, Right);
            hinge.SetConnectedBody(above);
            above = chain[i];
        }
    }

    void Simulate(int steps) {
        for (int i = 0; i < steps; ++i) {
            scene.GetPhysics().OnPhysicsSimulate(Step);
        }
    }

    bool AllAsleep() const {
        for (const RigidBody* link : chain) {
            if (!link->IsSleeping()) {
                return false;
            }
        }
        return true;
    }

    float BottomX() const { return chain.back()->GetTransform().GetPosition().x; }

    RigidBody* anchor = nullptr;
    std::array<RigidBody*, 3> chain{};
};

TEST_F(PhysicsSleepTest, AStillChainFallsAsleepAndFollowsItsKinematicAnchorAgain) {
    HangChain(true);
    Simulate(FiveSeconds);
    ASSERT_TRUE(AllAsleep());

    // The anchor sweeps a metre sideways over a quarter of a second.
    for (int step = 1; step <= 30; ++step) {
        anchor->MovePosition({static_cast<float>(step) / 30.0f, 0.0f, 0.0f});
        Simulate(1);
    }
    EXPECT_FALSE(chain.back()->IsSleeping());
    EXPECT_GT(BottomX(), 0.2f);
}

TEST_F(PhysicsSleepTest, AnAnchorPlacedByCodeWakesWhatHangsFromIt) {
    HangChain(false);
    Simulate(FiveSeconds);
    ASSERT_TRUE(AllAsleep());

    anchor->GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    Simulate(120);
    EXPECT_GT(BottomX(), 1.0f);
}

TEST_F(PhysicsSleepTest, AJointThatLetsGoDropsWhatItHeld) {
    HangChain(true);
    Simulate(FiveSeconds);
    ASSERT_TRUE(AllAsleep());
    const float before = chain.front()->GetTransform().GetPosition().y;

    chain.front()->GetSceneObject().GetComponent<HingeJoint>()->SetEnabled(false);
    Simulate(30);
    EXPECT_LT(chain.front()->GetTransform().GetPosition().y, before - 0.2f);
}

// A swinging chain keeps moving: sleep must not cut a swing short.
TEST_F(PhysicsSleepTest, ASwingingChainStaysAwake) {
    HangChain(true);
    chain.back()->AddVelocityChange({4.0f, 0.0f, 0.0f});
    Simulate(240);
    EXPECT_FALSE(AllAsleep());
}

}  // namespace
