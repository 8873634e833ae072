#include "helicopter/LadderChain.h"
#include "helicopter/PlayerInput.h"
#include "platform/animation/FullBodyIK.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/FrameClock.h"
#include "squad/AnimationControl.h"
#include "squad/RagdollMapper.h"
#include "tests/support/FinitePose.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/ZigZagFlight.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Testing::PoseIsFinite;

using namespace Platform;
using Skyhoist::AnimationControl;
using Skyhoist::LadderChain;
using Skyhoist::RagdollMapper;

// The soldier hangs from the lowest shown rung, so no rung below swings into it.
constexpr int HoldingRung = 9;
// Where the wrist hangs under the rung's middle: low enough that the fist clears it.
constexpr Vec3 GripOffset{0.0f, -0.14f, 0.0f};

// Every physics step: moves the helicopter's body along the zig-zag, then takes the
// anchor that holds the ragdoll's hand to the rung, as the soldier does.
class HangingFlight : public Component {
public:
    HangingFlight(RigidBody& helicopterBody, const Transform& rung, RigidBody& anchor)
        : _body(helicopterBody),
          _rung(rung),
          _anchor(anchor),
          _path(helicopterBody.GetTransform().GetPosition()) {}

    void StartFlying() { _flying = true; }

protected:
    void OnPhysicsStep() override {
        if (_flying) {
            Fly(Time().DeltaTime());
        }
        _anchor.MovePosition(_rung.TransformPoint(GripOffset));
        _anchor.MoveRotation(_rung.GetRotation());
    }

private:
    void Fly(float step) { _body.MovePosition(_path.Advance(step)); }

    RigidBody& _body;
    const Transform& _rung;
    RigidBody& _anchor;
    Testing::ZigZagFlight _path;
    bool _flying = false;
};

// The soldier's part in hanging: the mapper set up on the first frame and switched on,
// the holding clip asked for, the chain step every frame and the mapping after them.
class HangingBody : public Component {
public:
    HangingBody(RagdollMapper& mapper, AnimationControl& control)
        : _mapper(mapper), _control(control) {}

protected:
    void OnFirstFrame() override {
        _mapper.InitializeRagdollMapper();
        _mapper.RagdollToggle(true);
        _control.InitializeDefaultState("Waving");
        _control.TryPlayAnimation("HoldIdle");
    }
    void OnUpdate() override { _control.UpdateAnimator(); }
    void OnLateUpdate() override { _mapper.PostUpdateIKBody(); }

private:
    RagdollMapper& _mapper;
    AnimationControl& _control;
};

// A ragdoll joint and the length its opening is measured against: the longer of the
// two parts it links.
struct MeasuredJoint {
    const Joint* joint;
    float limbLength;
};

float PartLength(const RigidBody& part) {
    float length = 0.0f;
    std::vector<Collider*> shapes;
    part.GetSceneObject().GetComponents(shapes);
    for (const Collider* shape : shapes) {
        if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(shape)) {
            length = std::max(length, capsule->Height());
        } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(shape)) {
            length = std::max(length, 2.0f * sphere->Radius());
        }
    }
    return length;
}

class HangingMeasureTest : public Testing::SceneTest {
protected:
    HangingMeasureTest() : library(SKYHOIST_ASSETS) {}

    // The shipped helicopter with its rungs shown down to the holding one, and the
    // humanoid placed under that rung with its anchor on the grip.
    void SetUp() override {
        SceneObject& helicopter = scene.Instantiate(*library.Load("helicopter/Helicopter.json"));
        helicopter.GetComponent<Skyhoist::PlayerInput>()->SetEnabled(false);
        RunFrame();  // the helicopter builds its ladder
        ladder = helicopter.GetComponent<LadderChain>();
        while (ladder->CurrentAvailableIndex() < HoldingRung) {
            ladder->SetNextAvailableLadderPart();
            RunFrame();
        }
        RunFrames(60);  // the shown rungs settle

        const Transform& rung = *ladder->GetLadderPartTransform(HoldingRung);
        const TemplatePtr body = library.Load("characters/Humanoid.json");
        // Placed so the anchor, and the ragdoll's wrist with it, starts on the grip.
        const auto anchor =
            std::find_if(body->Root().children.begin(), body->Root().children.end(),
                         [](const TemplateNode& node) { return node.name == "Anchor"; });
        ASSERT_NE(anchor, body->Root().children.end());
        const Vec3 anchorInBody = anchor->localPosition;
        humanoid = &scene
                        .Instantiate(*body, rung.TransformPoint(GripOffset) - anchorInBody,
                                     Quat{1.0f, 0.0f, 0.0f, 0.0f})
                        .GetTransform();
        Transform& animated = *humanoid->Find("Animated");
        ik = animated.GetSceneObject().GetComponent<FullBodyIK>();
        animated.GetSceneObject().AddComponent<HangingBody>(
            *animated.GetSceneObject().GetComponent<RagdollMapper>(),
            *animated.GetSceneObject().GetComponent<AnimationControl>());
        flight = &helicopter.AddComponent<HangingFlight>(
            *helicopter.GetTransform().Find("Body")->GetSceneObject().GetComponent<RigidBody>(),
            rung, *Part("Anchor").GetSceneObject().GetComponent<RigidBody>());
        for (const Joint* joint : JointsUnder("Ragdoll")) {
            ASSERT_NE(joint->ConnectedBody(), nullptr);
            const float longer =
                std::max(PartLength(*joint->GetSceneObject().GetComponent<RigidBody>()),
                         PartLength(*joint->ConnectedBody()));
            ragdollJoints.push_back({joint, longer});
        }
    }

    std::vector<Joint*> JointsUnder(const char* path) const {
        std::vector<Joint*> joints;
        Part(path).GetSceneObject().GetComponentsInChildren(joints);
        return joints;
    }

    Transform& Part(const char* path) const { return *humanoid->Find(path); }

    // After the frame's solve step: how far the two bodies and the ragdoll's joints are
    // from where they should be.
    void Measure() {
        const Transform& pelvis = *ik->Pelvis();
        worstPelvis = std::max(
            worstPelvis, glm::length(pelvis.GetPosition() - Part("Ragdoll/Pelvis").GetPosition()));
        const Transform& hand = *ik->GetBone(FullBodyIK::Bone::RightHand);
        worstHand = std::max(
            worstHand, glm::length(hand.GetPosition() - Part("Ragdoll/Hand.R").GetPosition()));
        for (const MeasuredJoint& measured : ragdollJoints) {
            worstJointShare =
                std::max(worstJointShare, measured.joint->AnchorError() / measured.limbLength);
            looseJoints += measured.joint->IsHolding() ? 0 : 1;
        }
        if (const auto* grip = Part("Anchor").GetSceneObject().GetComponent<FixedJoint>()) {
            worstGrip = std::max(worstGrip, grip->AnchorError());
        }
        nonFinitePoses += PoseIsFinite(*humanoid) ? 0 : 1;
        ++measuredFrames;
    }

    // A minute of full-speed zig-zag flight, measured after every frame.
    void FlyAMinute() {
        ASSERT_GE(ragdollJoints.size(), 10u);
        RunFrame();
        Measure();
        flight->StartFlying();
        for (int frame = 0; frame < 60 * 60; ++frame) {
            RunFrame();
            Measure();
        }
        RecordProperty("WorstPelvisGap", std::to_string(worstPelvis));
        RecordProperty("WorstHandGap", std::to_string(worstHand));
        RecordProperty("WorstJointOpening", std::to_string(worstJointShare));
        RecordProperty("WorstGripError", std::to_string(worstGrip));
    }

    TemplateLibrary library;
    LadderChain* ladder = nullptr;
    Transform* humanoid = nullptr;
    FullBodyIK* ik = nullptr;
    HangingFlight* flight = nullptr;
    std::vector<MeasuredJoint> ragdollJoints;

    float worstPelvis = 0.0f;
    float worstHand = 0.0f;
    // The widest opening of a ragdoll joint as a share of its longer part's length.
    float worstJointShare = 0.0f;
    // Between the hand and the anchor that holds it.
    float worstGrip = 0.0f;
    int looseJoints = 0;
    int nonFinitePoses = 0;
    int measuredFrames = 0;
};

// Hanging by one hand through the flight, the ragdoll holds together, the animated body
// stays on its pelvis and its hand, no joint lets go, and nothing turns to NaN.
TEST_F(HangingMeasureTest, TheRagdollHoldsTogetherAndTheAnimatedBodyFollowsIt) {
    FlyAMinute();
    EXPECT_LT(worstPelvis, 0.01f);
    EXPECT_LT(worstHand, 0.01f);
    EXPECT_LT(worstJointShare, 0.1f);
    EXPECT_EQ(looseJoints, 0);
    EXPECT_EQ(nonFinitePoses, 0);
    EXPECT_EQ(engine.NonFinitePoseCount(), 0);
}

}  // namespace
