#include "platform/animation/Animator.h"
#include "platform/animation/FullBodyIK.h"
#include "platform/animation/Rig.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "squad/AnimationControl.h"
#include "squad/RagdollMapper.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Platform::Animator;
using Platform::Transform;
using Platform::Vec3;
using Skyhoist::AnimationControl;

constexpr const char* HumanoidFile = "characters/Humanoid.json";

// What a soldier does with its animation control each frame: the completion test and
// chain step after its state machine has asked for what it wants.
class ChainDriver : public Platform::Component {
public:
    explicit ChainDriver(AnimationControl& control) : _control(control) {}

protected:
    void OnUpdate() override { _control.UpdateAnimator(); }

private:
    AnimationControl& _control;
};

// One stretch of a state as the frames showed it: a new run starts when the state
// changes or starts over.
struct StateRun {
    std::string name;
    int frames = 0;
};

class HumanoidTest : public Testing::SceneTest {
protected:
    HumanoidTest() : library(SKYHOIST_ASSETS) {
        humanoid = &scene.Instantiate(*library.Load(HumanoidFile)).GetTransform();
        animated = humanoid->Find("Animated");
        animator = animated->GetSceneObject().GetComponent<Animator>();
        control = animated->GetSceneObject().GetComponent<AnimationControl>();
    }

    template <class T>
    std::vector<T*> ComponentsUnder(const char* path) const {
        std::vector<T*> found;
        humanoid->Find(path)->GetSceneObject().GetComponentsInChildren(found);
        return found;
    }

    // Runs frames, noting after each which state its pose came from.
    void RunAndRecord(int frames) {
        float lastTime = 0.0f;
        for (int i = 0; i < frames; ++i) {
            RunFrame();
            const Platform::AnimatorStateInfo state = animator->CurrentState();
            const bool startedOver = state.normalizedTime < lastTime;
            lastTime = state.normalizedTime;
            if (runs.empty() || runs.back().name != state.name || startedOver) {
                runs.push_back({std::string{state.name}});
            }
            ++runs.back().frames;
        }
    }

    std::vector<std::string> RunNames() const {
        std::vector<std::string> names;
        for (const StateRun& run : runs) {
            names.push_back(run.name);
        }
        return names;
    }

    Platform::TemplateLibrary library;
    Transform* humanoid = nullptr;
    Transform* animated = nullptr;
    Animator* animator = nullptr;
    AnimationControl* control = nullptr;
    std::vector<StateRun> runs;
};

struct ClipCase {
    const char* state;
    bool loops;
};

// The states the soldier and the human enemy ask for by name.
TEST_F(HumanoidTest, EveryClipIsAStateThatLoopsOrHoldsAsTheGameExpects) {
    constexpr ClipCase clips[] = {{"Waving", true},       {"Jump", false},     {"HoldIdle", true},
                                  {"ForwardFlip", false}, {"LoopFlip", false}, {"Climb", true},
                                  {"Shoot", true}};
    EXPECT_EQ(animator->CurrentState().name, "Waving") << "waving from the start";
    for (const ClipCase& clip : clips) {
        SCOPED_TRACE(clip.state);
        ASSERT_TRUE(animator->HasState(clip.state));
        animator->Play(clip.state);
        RunFrame();
        EXPECT_EQ(animator->CurrentState().name, clip.state);
        EXPECT_EQ(animator->CurrentState().loop, clip.loops);
    }
}

// Bones only move; a collider on one would put the animated body into the physics.
TEST_F(HumanoidTest, TheAnimatedBodyHasOnlyItsHitBoxAndEveryBoneIsLinkedToTheSolver) {
    // Only the hit box, a trigger that a character's placement puts on its own layer.
    const auto colliders = ComponentsUnder<Platform::Collider>("Animated");
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_TRUE(colliders[0]->IsTrigger());
    EXPECT_EQ(colliders[0]->GetSceneObject().GetName(), "Hitbox");
    EXPECT_THAT(ComponentsUnder<Platform::RigidBody>("Animated"), ::testing::IsEmpty());

    const auto* ik = animated->GetSceneObject().GetComponent<Platform::FullBodyIK>();
    ASSERT_NE(ik, nullptr);
    for (int bone = 0; bone < Platform::FullBodyIK::BoneCount; ++bone) {
        SCOPED_TRACE(bone);
        const Transform* linked = ik->GetBone(static_cast<Platform::FullBodyIK::Bone>(bone));
        ASSERT_NE(linked, nullptr);
        EXPECT_TRUE(linked->IsChildOf(*animated));
    }
}

// Both rigs start switched off; at full weight each turns its bones to its own target.
TEST_F(HumanoidTest, TheRigsStartOffAndFollowTheirTargetsWhenWeighted) {
    Platform::Rig* headRig =
        humanoid->Find("Animated/Head Rig")->GetSceneObject().GetComponent<Platform::Rig>();
    Platform::Rig* armRig =
        humanoid->Find("Animated/Arm Rig")->GetSceneObject().GetComponent<Platform::Rig>();
    ASSERT_NE(headRig, nullptr);
    ASSERT_NE(armRig, nullptr);
    EXPECT_EQ(headRig->Weight(), 0.0f);
    EXPECT_EQ(armRig->Weight(), 0.0f);

    const Transform& head = *animated->Find("Hips/Spine/Chest/Neck/Head");
    const Transform& leftHand = *animated->Find("Hips/Spine/Chest/UpperArm.L/Forearm.L/Hand.L");
    Transform& headTarget = *humanoid->Find("Aim Targets/Head Target");
    Transform& handTarget = *humanoid->Find("Aim Targets/Left Hand Target");
    // Off to the side, where no clip would put the head or the hand.
    headTarget.SetPosition(head.GetPosition() + Vec3{1.0f, 0.3f, 0.5f});
    handTarget.SetPosition(humanoid->Find("Animated/Hips/Spine/Chest/UpperArm.L")->GetPosition() +
                           Vec3{-0.3f, 0.1f, 0.35f});
    headRig->SetWeight(1.0f);
    armRig->SetWeight(1.0f);
    RunFrame();

    const Vec3 faced = head.GetRotation() * Platform::Forward;
    const Vec3 wanted = Platform::Normalize(headTarget.GetPosition() - head.GetPosition());
    EXPECT_GT(glm::dot(faced, wanted), 0.999f);
    EXPECT_LT(glm::length(leftHand.GetPosition() - handTarget.GetPosition()), 0.005f);
}

// Neighbouring parts within 2:1 of each other's mass, or the lighter one's joint
// gives way under the heavier.
TEST_F(HumanoidTest, EveryRagdollJointLinksPartsWithinTwoToOneInMass) {
    const std::vector<Platform::Joint*> joints = ComponentsUnder<Platform::Joint>("Ragdoll");
    ASSERT_THAT(joints, ::testing::Not(::testing::IsEmpty()));
    for (const Platform::Joint* joint : joints) {
        SCOPED_TRACE(joint->GetTransform().GetPath());
        const auto* own = joint->GetSceneObject().GetComponent<Platform::RigidBody>();
        const Platform::RigidBody* other = joint->ConnectedBody();
        ASSERT_NE(own, nullptr);
        ASSERT_NE(other, nullptr) << "a ragdoll joint holds another part, not the world";
        ASSERT_TRUE(own->IsDynamic() && other->IsDynamic());
        const float heavier = std::max(own->Mass(), other->Mass());
        const float lighter = std::min(own->Mass(), other->Mass());
        EXPECT_LE(heavier, 2.0f * lighter) << own->Mass() << " kg to " << other->Mass() << " kg";
    }
}

// The soldier's jump: asked with itself as its end state, it plays through twice,
// then the chain falls back to the default state.
TEST_F(HumanoidTest, AJumpAskedToEndInItselfPlaysTwiceThenWavingResumes) {
    control->InitializeDefaultState("Waving");
    scene.CreateObject("Soldier").AddComponent<ChainDriver>(*control);
    RunAndRecord(10);
    control->TryPlayAnimation("Jump", "Jump");
    RunAndRecord(150);

    ASSERT_THAT(RunNames(), ::testing::ElementsAre("Waving", "Jump", "Jump", "Waving"));
    // The jump is 0.8 s long: 48 frames at 60 a second, give or take the frame it wraps on.
    EXPECT_NEAR(runs[1].frames, 48, 1);
    EXPECT_NEAR(runs[2].frames, 48, 1);
    EXPECT_EQ(control->CurrentAnimationState(), "Waving");
}

}  // namespace
