/*
 * Runs the enemy frame by frame through choosing a target, turning, shooting and being defeated.
 * The fixture supplies the enemy, its state machine and helpers for placing soldiers and reading
 * the current target and bullet. Most shooting tests add the main camera and run a frame before
 * placing a soldier, because the enemy looks for no target while its head is off screen. State is
 * then read after a set number of frames, since several effects follow a hit or a new target only
 * at the next update. The parameterised classes run one scenario over a table of named cases.
 */
#include "core/EventCollection.h"
#include "platform/physics/RigidBody.h"
#include "squad/AnimationControl.h"
#include "tests/enemies/EnemyHumanTestSupport.h"
#include "tests/flow/FlowTestSupport.h"
#include "tests/flow/PayloadLog.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MathsMatchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using EnemyTesting::EnemyHumanTest;
using Platform::Vec3;
using Skyhoist::EnemyUnit;
using Skyhoist::EventCollection;
using Skyhoist::SquadMember;
using Testing::VecNear;

// Where the root faces, flattened: the enemy turns about the vertical only.
Vec3 Flat(Vec3 v) { return Platform::Normalize(Vec3{v.x, 0.0f, v.z}); }

TEST_F(EnemyHumanTest, TheShippedEnemyStandsShootingWithItsRagdollHiddenAndItsBulletPutAway) {
    RunFrames(3);
    EXPECT_EQ(machine->CurrentStateName(), "Shooting");
    // Exactly one of the two bodies is active at a time; the fatal hit swaps them.
    EXPECT_TRUE(Part("Body/Animated").GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(Part("Body/Ragdoll").GetSceneObject().IsActiveSelf());
    const auto& animation = *enemy->AnimationControl();
    EXPECT_EQ(animation.CurrentAnimationState(), enemy->ClipNameIdleHolding());
    EXPECT_EQ(enemy->ClipNameIdleHolding(), "HoldIdle");
    EXPECT_TRUE(enemy->RagdollMapper()->IsUpdateIKBody()) << "mapping is on while shooting";
    ASSERT_NE(Shooting()->ShotBullet(), nullptr);
    EXPECT_FALSE(BulletShown()) << "no target, no shot";
    EXPECT_EQ(ShotBullet().GetTransform().GetParent(), enemy->GetTransform().GetParent())
        << "beside the enemy, so its turning never drags a shot";
    EXPECT_TRUE(enemy->IsHuman());
    EXPECT_TRUE(log.Lines().empty());
    // Catches NaN or infinite values that a failed rotation or pose calculation would leave
    // behind.
    EXPECT_EQ(engine.NonFinitePoseCount(), 0);
}

struct TargetCase {
    const char* name;
    bool onLadder;
    bool defeated;
    float distance;
    bool targeted;
};

class TargetChoiceTest : public EnemyHumanTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetChoiceTest, OnlyASoldierOnTheLadderInReachAndStandingIsShotAt) {
    const TargetCase& c = GetParam();
    // Without a camera every case would end without a target, and the three negative ones would
    // pass for the wrong reason.
    AddMainCamera();
    RunFrame();
    SquadMember& soldier = PlaceSoldier({0.0f, 2.0f, c.distance}, c.onLadder);
    if (c.defeated) {
        // One point of damage is enough to defeat a soldier.
        soldier.TakeDamage(1.0f, Vec3{0.0f}, Vec3{0.0f});
    }
    RunFrames(2);
    EXPECT_EQ(Target(), c.targeted ? &soldier : nullptr);
    EXPECT_EQ(BulletShown(), c.targeted);
}

// The first case meets all three conditions and each of the others breaks just one of them, so a
// failure names the condition that was ignored.
INSTANTIATE_TEST_SUITE_P(
    Soldiers, TargetChoiceTest,
    ::testing::Values(TargetCase{"OnTheLadderInReach", true, false, 10.0f, true},
                      TargetCase{"OnTheGroundInReach", false, false, 10.0f, false},
                      TargetCase{"DefeatedOnTheLadder", true, true, 10.0f, false},
                      TargetCase{"OnTheLadderOutOfReach", true, false, 30.0f, false}),
    FlowTesting::CaseName{});

// The landing frame's own time counts towards the 2 s wait, so the next shot comes one frame
// sooner than 2 s divided by the frame time: 120 - 1 = 119 frames at 60 Hz and 60 - 1 = 59 at 30
// Hz.
struct CadenceCase {
    const char* name;
    float frameSeconds;
    int framesFromLandingToNextShot;
};

class ShotCadenceTest : public EnemyHumanTest, public ::testing::WithParamInterface<CadenceCase> {};

// The interval is game time, counted from the frame a shot lands.
TEST_P(ShotCadenceTest, TheFirstShotLeavesAtOnceAndEachNextTwoSecondsAfterTheLastLanded) {
    const CadenceCase& c = GetParam();
    AddMainCamera();
    engine.RunFrame(c.frameSeconds);
    // Placed off the ladder, so the enemy has no target until the test chooses the frame in which
    // the soldier becomes one.
    SquadMember& soldier = PlaceSoldier({0.0f, 2.0f, 6.0f}, false);
    engine.RunFrame(c.frameSeconds);
    ASSERT_FALSE(BulletShown());

    soldier.SetIsOnLadder(true);
    const Vec3 hand = enemy->LeftHandTransform()->GetPosition();
    engine.RunFrame(c.frameSeconds);
    ASSERT_TRUE(BulletShown()) << "the first shot leaves in the frame the target is found";
    const Vec3 flown = ShotBullet().GetTransform().GetPosition() - hand;
    // At 20 units a second a bullet covers about 0.33 units in a frame at 60 Hz and 0.67 at 30 Hz;
    // the extra 0.1 is slack. The dot product below keeps its direction within about 8 degrees of
    // the line from hand to soldier.
    EXPECT_LE(glm::length(flown), 20.0f * c.frameSeconds + 0.1f) << "one frame from the hand";
    EXPECT_GT(glm::dot(Platform::Normalize(flown), Platform::Normalize(Vec3{0, 2, 6} - hand)),
              0.99f);

    std::vector<int> landings;
    std::vector<int> shots;
    // Starts as shown because the first bullet is already in flight. The first change is therefore
    // a landing, and landings[i] always comes just before shots[i], which is what lets them be
    // subtracted pairwise.
    bool shown = true;
    // Covers about seven seconds of game time at either frame rate, enough for two landings and
    // the two-second waits after them.
    for (int frame = 1; frame < static_cast<int>(7.0f / c.frameSeconds); ++frame) {
        engine.RunFrame(c.frameSeconds);
        if (BulletShown() != shown) {
            shown = !shown;
            (shown ? shots : landings).push_back(frame);
        }
    }
    ASSERT_GE(shots.size(), 2u);
    ASSERT_GE(landings.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(shots[i] - landings[i], c.framesFromLandingToNextShot) << "shot " << i + 1;
    }
    // A defeated soldier would be dropped as target and the shooting would stop, so the cadence
    // above depends on its survival.
    EXPECT_FALSE(soldier.IsDefeated()) << "aimed past its only collider";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ShotCadenceTest,
                         ::testing::Values(CadenceCase{"At60Hz", 1.0f / 60.0f, 119},
                                           CadenceCase{"At30Hz", 1.0f / 30.0f, 59}),
                         FlowTesting::CaseName{});

TEST_F(EnemyHumanTest, OffScreenItStillTurnsButHoldsItsFireUntilItsHeadIsInView) {
    // On the ladder and 9 units from the origin (36 + 9 + 36 = 81), nearer than the soldier the
    // table above expects to be targeted, so the missing camera is all that holds the enemy back.
    SquadMember& soldier = PlaceSoldier({6.0f, 3.0f, 6.0f}, true);
    RunFrame();
    EventCollection::helicopterMove.Invoke(Vec3{-10.0f, 8.0f, 0.0f});
    RunFrames(3);
    EXPECT_EQ(enemy->HelicopterPosition(), Vec3(-10.0f, 8.0f, 0.0f));
    const Platform::Transform& root = enemy->GetTransform();
    // The helicopter's height of 8 is dropped: (-10, 8, 0) flattens to (-1, 0, 0).
    EXPECT_TRUE(VecNear(root.Forward(), {-1.0f, 0.0f, 0.0f}, 1e-4f)) << "faces the helicopter";
    EXPECT_EQ(Target(), nullptr) << "no camera: the head is off screen, nothing is searched";
    EXPECT_FALSE(BulletShown());

    AddMainCamera();
    RunFrames(2);
    EXPECT_EQ(Target(), &soldier);
    EXPECT_TRUE(BulletShown());
    EXPECT_TRUE(VecNear(root.Forward(), Flat({6.0f, 0.0f, 6.0f}), 1e-3f)) << "faces the target";
    EXPECT_TRUE(VecNear(root.Up(), {0.0f, 1.0f, 0.0f}, 1e-4f)) << "upright, though it aims up";
}

struct FacingCase {
    const char* name;
    Vec3 helicopter;
};

class FacingTest : public EnemyHumanTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(FacingTest, WithNoTargetItFacesTheHelicopterTurningAboutTheVerticalOnly) {
    // Moved off the origin so that the direction has to be taken from the enemy's own position.
    // For AheadAndHigh that is (3, 30, 4) - (3, 0, 2) = (0, 30, 2), which flattens to straight
    // ahead; unflattened, the enemy would tip almost onto its back.
    enemy->GetTransform().SetPosition({3.0f, 0.0f, 2.0f});
    RunFrame();
    EventCollection::helicopterMove.Invoke(GetParam().helicopter);
    RunFrame();
    const Platform::Transform& root = enemy->GetTransform();
    EXPECT_TRUE(VecNear(root.Forward(), Flat(GetParam().helicopter - root.GetPosition()), 1e-3f));
    EXPECT_TRUE(VecNear(root.Up(), {0.0f, 1.0f, 0.0f}, 1e-4f));
    EXPECT_EQ(engine.NonFinitePoseCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Helicopters, FacingTest,
                         ::testing::Values(FacingCase{"AheadAndHigh", {3.0f, 30.0f, 4.0f}},
                                           FacingCase{"LeftAndLevel", {-7.0f, 0.0f, 2.0f}},
                                           FacingCase{"BehindAndAbove", {4.0f, 8.0f, -10.0f}},
                                           FacingCase{"BehindAndBelow", {1.0f, -5.0f, -3.0f}}),
                         FlowTesting::CaseName{});

struct DropCase {
    const char* name;
    bool destroy;
};

class DroppedTargetTest : public EnemyHumanTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DroppedTargetTest, ALostTargetIsDroppedAndTheNextFrameSearchesAgain) {
    AddMainCamera();
    RunFrame();
    SquadMember& first = PlaceSoldier({-3.0f, 2.0f, 8.0f}, true);
    // Off the ladder for now, so the first soldier is the only possible target and the choice is
    // certain.
    SquadMember& second = PlaceSoldier({3.0f, 2.0f, 8.0f}, false);
    RunFrames(2);
    ASSERT_EQ(Target(), &first);

    if (GetParam().destroy) {
        scene.DestroyImmediate(first.GetSceneObject());
    } else {
        first.TakeDamage(1.0f, Vec3{0.0f}, Vec3{0.0f});
    }
    second.SetIsOnLadder(true);
    RunFrame();
    // The two losses differ by one frame. A defeated target still exists, so the next frame is
    // spent letting go of it and the one after finds the second soldier; a destroyed one is
    // already gone, so the very next frame finds the replacement.
    if (!GetParam().destroy) {
        EXPECT_EQ(Target(), nullptr) << "a defeated target is forgotten for the frame";
        EXPECT_FALSE(BulletShown());
        RunFrame();
    }
    EXPECT_EQ(Target(), &second);
    EXPECT_TRUE(BulletShown());
}

INSTANTIATE_TEST_SUITE_P(Losses, DroppedTargetTest,
                         ::testing::Values(DropCase{"Defeated", false},
                                           DropCase{"Destroyed", true}),
                         FlowTesting::CaseName{});

TEST_F(EnemyHumanTest, TheFatalHitFellsItAsARagdollPushedAlongTheHit) {
    FlowTesting::PayloadLog<EnemyUnit> defeats{EventCollection::enemyDefeated};
    AddMainCamera();
    RunFrame();
    PlaceSoldier({0.0f, 2.0f, 8.0f}, true);
    RunFrames(2);
    ASSERT_TRUE(BulletShown());

    // A hit that is not fatal, leaving 6 of 10 health and the enemy standing.
    enemy->TakeDamage(4.0f, Vec3{0.0f}, Vec3{0.0f, 0.0f, 1.0f});
    EXPECT_FALSE(enemy->IsDefeated());
    EXPECT_EQ(enemy->CurrentHealth(), 6.0f);

    const Vec3 hitDirection{0.0f, 0.0f, 0.02f};  // one physics step of a bullet's travel
    // Takes 10 from the remaining 6; health stops at 0 instead of going to -4.
    enemy->TakeDamage(10.0f, Vec3{0.0f, 1.0f, 0.0f}, hitDirection);
    EXPECT_TRUE(enemy->IsDefeated());
    EXPECT_EQ(enemy->CurrentHealth(), 0.0f);
    EXPECT_EQ(defeats.payloads, std::vector<const EnemyUnit*>{enemy});
    // The bodies are swapped inside TakeDamage, before another frame runs, although the state's
    // name changes only later.
    EXPECT_FALSE(Part("Body/Animated").GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(Part("Body/Ragdoll").GetSceneObject().IsActiveSelf());
    const auto& pelvis =
        *Part("Body/Ragdoll/Pelvis").GetSceneObject().GetComponent<Platform::RigidBody>();
    // The direction is used at its given length, not normalised: 0.02 * 500 is an impulse of 10,
    // divided by the pelvis mass. It is read before the next frame, while gravity has not yet
    // added to the velocity.
    EXPECT_TRUE(VecNear(pelvis.Velocity(), hitDirection * 500.0f / pelvis.Mass(), 1e-4f))
        << "an impulse of the hit direction times the hit force factor";
    EXPECT_EQ(machine->CurrentStateName(), "Shooting") << "the name follows at the next update";

    RunFrame();
    EXPECT_EQ(machine->CurrentStateName(), "Defeated");
    enemy->TakeDamage(10.0f, Vec3{0.0f}, Vec3{0.0f, 0.0f, 1.0f});
    RunFrames(30);
    EXPECT_EQ(defeats.payloads.size(), 1u) << "a second hit raises nothing";
    EXPECT_EQ(enemy->CurrentHealth(), 0.0f);
    EXPECT_EQ(engine.NonFinitePoseCount(), 0);
    EXPECT_LT(Part("Body/Ragdoll/Pelvis").GetPosition().y, 1.0f) << "the ragdoll falls";
}

TEST_F(EnemyHumanTest, AShotAtTheHeadOfASoldierWithAColliderThereDefeatsIt) {
    AddMainCamera();
    RunFrame();
    // The last argument gives the soldier a collider where the shot is aimed; the soldier in the
    // cadence test has none there and survives.
    SquadMember& soldier = PlaceSoldier({0.0f, 2.0f, 6.0f}, true, Vec3{0.0f});
    RunFrames(60);
    EXPECT_TRUE(soldier.IsDefeated());
    EXPECT_EQ(Target(), nullptr);
    EXPECT_FALSE(BulletShown());
}

TEST_F(EnemyHumanTest, SteadyFramesOfShootingAllocateNothing) {
    AddMainCamera();
    RunFrame();
    PlaceSoldier({0.0f, 2.0f, 6.0f}, true);
    RunFrames(200);  // warm-up: a shot has flown, landed and waited
    Testing::AllocationCounter counter;
    RunFrames(240);
    EXPECT_EQ(counter.Count(), 0u);
    // Shows that the enemy still had a target after the measured frames; an idle enemy could also
    // have allocated nothing.
    EXPECT_NE(Target(), nullptr);
}

}  // namespace
