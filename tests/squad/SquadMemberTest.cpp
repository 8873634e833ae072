/*
 * Drives a soldier built from the shipped template through waving, jumping, hanging and defeat,
 * and reads its state machine, rigs, ragdoll and effects at chosen frames. The fixture spawns the
 * soldier, subscribes a log to the static defeat event and runs one frame, so a test body starts
 * with an initialised soldier. A pick-up is recorded when called but acted on as frames run, while
 * a hit takes effect inside the call; hence the tests count frames after the former and assert
 * straight after the latter. The last test hangs six more soldiers on one rung to bound the
 * contacts between ragdolls.
 */
#include "core/EventCollection.h"
#include "platform/diagnostics/DebugLog.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "squad/AnchorFollower.h"
#include "squad/SquadMember.h"
#include "squad/SquadMemberStateMachine.h"
#include "tests/squad/SoldierTestSupport.h"
#include "tests/support/FinitePose.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Testing::PoseIsFinite;

using namespace Platform;
using Skyhoist::EventCollection;
using Skyhoist::SquadMember;

// Records each defeat news with the state the soldier was in when it came.
class DefeatLog {
public:
    DefeatLog() {
        EventCollection::squadMemberDefeated.AddListener<&DefeatLog::OnSquadMemberDefeated>(this);
    }
    // The event is static and outlives the fixture, so the pair of method and object added in the
    // constructor has to be taken out here; otherwise a defeat in a later test would call a
    // destroyed log.
    ~DefeatLog() {
        EventCollection::squadMemberDefeated.RemoveListener<&DefeatLog::OnSquadMemberDefeated>(
            this);
    }
    void OnSquadMemberDefeated(SquadMember& squadMember) {
        const auto* machine =
            squadMember.GetSceneObject().GetComponent<Skyhoist::SquadMemberStateMachine>();
        // Read during the callback because the name is the evidence of order: were the event
        // raised before the state switch, the entry would say "Waving" or "Jumping" instead of
        // "Defeated".
        states.emplace_back(machine->CurrentState()->StateName());
    }
    std::vector<std::string> states;
};

class SquadMemberTest : public SoldierTesting::SoldierTest {
protected:
    // Members are initialised before this body runs, so the soldier exists and the log listens
    // when this frame initialises the soldier. Destruction runs the other way: the log
    // unsubscribes before the base class tears down the scene.
    SquadMemberTest() { RunFrame(); }

    SquadMember& soldier = Spawn({0.0f, 0.0f, 0.0f});
    DefeatLog defeats;
};

TEST_F(SquadMemberTest, StartsWavingOnTheGroundWithTheRagdollUndrawn) {
    EXPECT_EQ(StateName(soldier), "Waving");
    EXPECT_EQ(soldier.AnimationControl()->CurrentAnimationState(), "Waving");
    EXPECT_TRUE(soldier.Animated()->IsActiveInHierarchy());
    // The animated body and the ragdoll's renderer swap roles on defeat: here the first is active
    // and the second off, and the hit tests expect the reverse.
    EXPECT_FALSE(soldier.SquadMemberRenderer()->IsEnabled());
    EXPECT_FALSE(soldier.RagdollMapper()->IsUpdateIKBody());
    EXPECT_FALSE(soldier.IsOnLadder());
    EXPECT_FALSE(soldier.IsDefeated());
    RunFrames(30);
    EXPECT_EQ(StateName(soldier), "Waving") << "nothing happens without a pick-up";
}

TEST_F(SquadMemberTest, WavingFacesTheHelicopterWithoutTilting) {
    Transform& self = soldier.GetTransform();
    // Before any report the helicopter stands at the origin.
    self.SetPosition({4.0f, 0.0f, 0.0f});
    // Seen from (4, 0, 0), the origin lies along -x, which gives a forward x of -1.
    RunFrame();
    EXPECT_NEAR(self.Forward().x, -1.0f, 1e-4f);

    // Relative to the soldier this is (0, 20, 10). Without the height it leaves (0, 0, 10), so
    // forward becomes +z; with the height kept, forward y would be about 0.89. The position is
    // stored during the call, but the turn waits for the next frame.
    EventCollection::helicopterMove.Invoke(Vec3{4.0f, 20.0f, 10.0f});
    EXPECT_EQ(soldier.HelicopterPosition(), (Vec3{4.0f, 20.0f, 10.0f}));
    RunFrame();
    EXPECT_NEAR(self.Forward().z, 1.0f, 1e-4f);
    EXPECT_NEAR(self.Forward().y, 0.0f, 1e-4f) << "only the turn about the vertical axis";
}

TEST_F(SquadMemberTest, PickUpSwitchesTheCallInColliderOffAndJumpsOnTheNextFrame) {
    Transform& rung = RungAbove(soldier);
    const Collider* callIn = soldier.GetSceneObject().GetComponent<Collider>();
    soldier.DetectedByHeli(rung);
    EXPECT_TRUE(soldier.IsDetectedByHeli());
    EXPECT_EQ(soldier.HoldingLadder(), &rung);
    EXPECT_FALSE(callIn->IsEnabled());
    EXPECT_EQ(StateName(soldier), "Waving") << "no change before the soldier's own frame";

    RunFrame();
    EXPECT_EQ(StateName(soldier), "Jumping");
    EXPECT_FALSE(soldier.IsDetectedByHeli()) << "cleared when waving ends";
    EXPECT_EQ(soldier.AnimationControl()->CurrentAnimationState(), "Jump");
}

TEST_F(SquadMemberTest, AJumpWithinOneStepLastsOneUpdateAndEndsHangingFromTheRung) {
    Transform& rung = RungAbove(soldier);
    const Vec3 grip = rung.GetPosition() + soldier.LadderOffset();
    soldier.DetectedByHeli(rung);
    // The same frames as in HangOn, written out so that the jump can be checked between them.
    RunFrame();
    ASSERT_EQ(StateName(soldier), "Jumping");
    RunFrame();
    EXPECT_EQ(StateName(soldier), "Holding_Ladder");
    EXPECT_TRUE(soldier.IsOnLadder());
    EXPECT_EQ(soldier.AnimationControl()->CurrentAnimationState(), "HoldIdle");
    EXPECT_TRUE(soldier.RagdollMapper()->IsUpdateIKBody());
    EXPECT_EQ(soldier.HeadAimRig()->Weight(), 0.0f);
    EXPECT_EQ(soldier.ArmRig()->Weight(), 0.0f);
    EXPECT_TRUE(soldier.HandShakeParticle()->IsPlaying());
    EXPECT_LT(glm::distance(soldier.HandShakeParticle()->GetTransform().GetPosition(), grip),
              1e-5f);

    // The grip rides with the rung from now on.
    Transform& rightHandTarget = *soldier.RightHandAimTarget();
    EXPECT_EQ(rightHandTarget.GetParent(), &rung);
    // Moves the rung 3 units after the grip, so a hand target left behind in world space would
    // miss by that much.
    rung.SetPosition(rung.GetPosition() + Vec3{3.0f, 0.0f, 0.0f});
    RunFrames(3);
    EXPECT_LT(
        glm::distance(rightHandTarget.GetPosition(), rung.GetPosition() + soldier.LadderOffset()),
        1e-5f);
    const Transform& anchor = *soldier.GetTransform().Find("Body/Anchor");
    EXPECT_LT(glm::distance(anchor.GetPosition(), rightHandTarget.GetPosition()), 1e-3f)
        << "the ragdoll's anchor follows the grip";
}

TEST_F(SquadMemberTest, JumpStepIsADistancePerFrameWhateverTheFrameTime) {
    const Vec3 start = soldier.RightHandAimTarget()->GetPosition();
    // The right hand aims for the rung plus the ladder offset. Subtracting the offset here puts
    // that goal exactly 40 units from the hand, so the steps can be counted.
    Transform& rung = MakeRung(start + Vec3{0.0f, 0.0f, 40.0f} - soldier.LadderOffset());
    soldier.DetectedByHeli(rung);
    RunFrame();
    engine.RunFrame(1.0f / 20.0f);  // a long frame moves it no further
    EXPECT_EQ(StateName(soldier), "Jumping");
    EXPECT_NEAR(glm::distance(soldier.RightHandAimTarget()->GetPosition(), start),
                soldier.JumpSpeed(), 1e-3f);
    // The head and left hand targets go straight to the rung, without the ladder offset and
    // without stepping.
    EXPECT_LT(glm::distance(soldier.HeadAimTarget()->GetPosition(), rung.GetPosition()), 1e-5f);
    EXPECT_LT(glm::distance(soldier.LeftHandAimTarget()->GetPosition(), rung.GetPosition()), 1e-5f);
    // The long frame took the first 5 units; seven more steps cover the other 35, so the grip
    // comes on the eighth.
    RunFrames(7);
    EXPECT_EQ(StateName(soldier), "Holding_Ladder") << "40 units at 5 a frame";
}

struct HitCase {
    const char* name;
    float damage;
    Vec3 direction;
    Vec3 hitForce;
};

class SquadMemberHitTest : public SquadMemberTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(SquadMemberHitTest, FirstHitOfAnySizeDefeatsAndPushesThePelvis) {
    const HitCase& hit = GetParam();
    // Taken just before the hit, with no frame run in between, so the difference holds the push
    // alone and no gravity.
    const Vec3 before = soldier.PelvisBody()->Velocity();
    soldier.TakeDamage(hit.damage, Vec3{0.0f}, hit.direction);
    EXPECT_TRUE(soldier.IsDefeated());
    EXPECT_LT(glm::distance(soldier.HitForce(), hit.hitForce), 1e-4f);
    EXPECT_LT(glm::distance(soldier.PelvisBody()->Velocity() - before, hit.hitForce), 1e-3f)
        << "a velocity change, mass ignored";
}

// The expected force is the direction times 500, whatever the damage: (0.02, 0, -0.05) becomes
// (10, 0, -25). A zero direction gives no push, yet the soldier is still defeated.
INSTANTIATE_TEST_SUITE_P(
    Hits, SquadMemberHitTest,
    ::testing::Values(HitCase{"SlowBullet", 1.0f, {0.02f, 0.0f, -0.05f}, {10.0f, 0.0f, -25.0f}},
                      HitCase{"NoDamage", 0.0f, {0.0f, 0.01f, 0.0f}, {0.0f, 5.0f, 0.0f}},
                      HitCase{"NoDirection", 5.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SquadMemberTest, HitWhileWavingDefeatsOnTheGroundOnceAndForAll) {
    const Collider* callIn = soldier.GetSceneObject().GetComponent<Collider>();
    soldier.TakeDamage(1.0f, Vec3{0.0f}, Vec3{0.0f, 0.0f, 0.1f});
    EXPECT_FALSE(callIn->IsEnabled()) << "the helicopter must not pick a fallen soldier up";
    EXPECT_THAT(defeats.states, ::testing::ElementsAre("Defeated"))
        << "raised after the switch to the defeated state";
    EXPECT_FALSE(soldier.Animated()->IsActiveInHierarchy());
    EXPECT_TRUE(soldier.SquadMemberRenderer()->IsEnabled());
    EXPECT_EQ(soldier.RightHandAimTarget()->GetParent(), soldier.RightHandTransform());
    EXPECT_EQ(soldier.RightHandAimTarget()->GetLocalPosition(), Vec3{0.0f});

    soldier.TakeDamage(1.0f, Vec3{0.0f}, Vec3{0.0f, 0.0f, 9.0f});
    EXPECT_EQ(defeats.states.size(), 1u) << "a second hit is ignored";
    // Still 0.1 times 500 from the first hit; the second would have made it 4500.
    EXPECT_EQ(soldier.HitForce(), (Vec3{0.0f, 0.0f, 50.0f}));

    // A pick-up already under way when the hit came is recorded but never acted on.
    Transform& rung = RungAbove(soldier);
    soldier.DetectedByHeli(rung);
    RunFrames(5);
    EXPECT_EQ(StateName(soldier), "Defeated");
    EXPECT_FALSE(soldier.IsOnLadder());
}

TEST_F(SquadMemberTest, HitWhileJumpingStillGripsTheRungBeforeFalling) {
    const Vec3 start = soldier.RightHandAimTarget()->GetPosition();
    Transform& rung = MakeRung(start + Vec3{0.0f, 20.0f, 0.0f});
    const Vec3 grip = rung.GetPosition() + soldier.LadderOffset();
    soldier.DetectedByHeli(rung);
    // One frame to leave waving and one jump step, which is too short for a rung 20 units up, so
    // the hit lands in mid-jump.
    RunFrames(2);
    ASSERT_EQ(StateName(soldier), "Jumping");

    soldier.TakeDamage(1.0f, Vec3{0.0f}, Vec3{0.0f, 0.0f, 0.1f});
    EXPECT_THAT(defeats.states, ::testing::ElementsAre("Defeated"));
    EXPECT_TRUE(soldier.RagdollMapper()->IsUpdateIKBody());
    EXPECT_TRUE(soldier.HandShakeParticle()->IsPlaying());
    // The effect plays at the rung's grip point although the hand had not got there by stepping.
    EXPECT_LT(glm::distance(soldier.HandShakeParticle()->GetTransform().GetPosition(), grip),
              1e-5f);
    EXPECT_FALSE(soldier.IsOnLadder());
    RunFrame();
    EXPECT_EQ(StateName(soldier), "Defeated");
}

TEST_F(SquadMemberTest, DefeatedRagdollLetsGoOfItsAnchorAndFalls) {
    HangOn(soldier, RungAbove(soldier));
    // Lets the ragdoll settle on the rung first, so that the height noted below is a hanging one.
    RunFrames(30);
    const Transform& pelvis = soldier.PelvisBody()->GetTransform();
    // Copied as a number because the pelvis reference stays live and will read the fallen height
    // later.
    const float hangingHeight = pelvis.GetPosition().y;

    soldier.TakeDamage(1.0f, Vec3{0.0f}, Vec3{0.0f, 0.0f, 0.1f});
    RunFrames(60);
    EXPECT_TRUE(soldier.GetSceneObject().GetComponent<Skyhoist::AnchorFollower>()->IsReleased());
    std::vector<Joint*> grips;
    soldier.GetTransform().Find("Body/Anchor")->GetSceneObject().GetComponents(grips);
    for (const Joint* grip : grips) {
        EXPECT_FALSE(grip->IsHolding());
    }
    EXPECT_LT(pelvis.GetPosition().y, hangingHeight - 1.0f) << "nothing holds the ragdoll up";
}

TEST_F(SquadMemberTest, AWholeLifeOnASwingingRungRunsCleanly) {
    DebugLog::Capture log;
    RunFrames(30);
    Transform& rung = RungAbove(soldier);
    const Vec3 rest = rung.GetPosition();
    SoldierTesting::TestEnemy& enemy = PlaceEnemy(rest + Vec3{0.0f, -2.0f, 15.0f}, true);
    // Not done through HangOn: the loop's first two frames make the jump while the rung already
    // moves. Both sines are zero at frame 0, so the rung starts from rest without a jerk.
    soldier.DetectedByHeli(rung);
    for (int frame = 0; frame < 60 * 4; ++frame) {
        const float t = static_cast<float>(frame) / 60.0f;
        rung.SetPosition(rest + Vec3{2.0f * std::sin(2.0f * t), 0.0f, 0.5f * std::sin(3.0f * t)});
        RunFrame();
    }
    EXPECT_EQ(StateName(soldier), "Holding_Ladder");
    EXPECT_LT(enemy.CurrentHealth(), 100.0f) << "it shot while swinging";
    soldier.TakeDamage(1.0f, Vec3{0.0f}, Vec3{0.0f, 0.05f, -0.05f});
    RunFrames(120);
    EXPECT_TRUE(PoseIsFinite(soldier.GetTransform()));
    EXPECT_THAT(log.Lines(), ::testing::IsEmpty());
}

// Once the ladder's free rung is its last, every soldier picked up after is handed it.
// Those hang there together, bodies inside each other: were their ragdolls to collide,
// they would fight for the same space as long as they hang, and Bullet would make and
// drop contacts between their limbs at every step.
TEST_F(SquadMemberTest, SoldiersHandedTheSameRungHangThroughEachOther) {
    constexpr int Sharing = 6;
    std::vector<SquadMember*> sharing;
    for (int i = 0; i < Sharing; ++i) {
        sharing.push_back(&Spawn({5.0f + 0.2f * static_cast<float>(i), 0.0f, 0.0f}));
    }
    // The fixture's own frame came before these soldiers were made, so they need one of their own
    // to be initialised before a pick-up.
    RunFrame();
    // Placed for the first soldier, yet the last, 1 unit further along x, still reaches it in a
    // single step, as HangOn requires.
    Transform& rung = RungAbove(*sharing.front());
    for (SquadMember* squadMember : sharing) {
        HangOn(*squadMember, rung);
    }
    RunFrames(60);
    const Vec3 rest = rung.GetPosition();
    int mostTouching = 0;
    for (int frame = 0; frame < 60 * 2; ++frame) {
        const float t = static_cast<float>(frame) / 60.0f;
        rung.SetPosition(rest + Vec3{1.5f * std::sin(2.0f * t), 0.0f, 0.0f});
        RunFrame();
        // Keeps the peak over the whole swing, since contacts come and go and the last frame alone
        // could miss a tangle.
        mostTouching = std::max(mostTouching, scene.GetPhysics().TouchingPairCount());
    }
    // One ragdoll's limbs touch each other at a score of places at most; six tangled
    // together touch at some seven hundred.
    EXPECT_LT(mostTouching, 25 * (Sharing + 1)) << "with the soldier the test began with";
    for (const SquadMember* squadMember : sharing) {
        EXPECT_EQ(StateName(*squadMember), "Holding_Ladder");
        EXPECT_TRUE(PoseIsFinite(squadMember->GetTransform()));
    }
}

}  // namespace
