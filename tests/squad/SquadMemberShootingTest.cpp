/*
 * Checks how a soldier hanging from a rung picks an enemy, fires its one bullet at it and lets go
 * of it again. The tests hang a soldier, place enemies at distances from its left hand, run
 * frames, and read the target and the bullet from the holding-ladder state. Enemies are placed
 * once the soldier hangs, because the hand only then has the position the distances refer to. The
 * number of frames between steps is part of what is checked: some changes must show at once,
 * others one frame later.
 */
#include "enemies/EnemyUnit.h"
#include "squad/Bullet.h"
#include "squad/SquadMember.h"
#include "squad/SquadMemberStateMachine.h"
#include "squad/SquadMemberState_HoldingLadder.h"
#include "tests/squad/SoldierTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using namespace Platform;
using Skyhoist::Bullet;
using Skyhoist::SquadMember;
using Skyhoist::SquadMemberState_HoldingLadder;
using SoldierTesting::TestEnemy;

// Soldiers hanging from rungs in front of enemies, ten units ahead unless a test
// places them elsewhere.
class SquadMemberShootingTest : public SoldierTesting::SoldierTest {
protected:
    // Runs three frames in all: one to initialise the soldier and two inside HangOn to reach the
    // holding state. Soldiers and enemies already in the scene live through those frames too, so
    // they may pick targets and shoot meanwhile.
    SquadMember& HangingSoldier(Vec3 position) {
        SquadMember& soldier = Spawn(position);
        RunFrame();
        HangOn(soldier, RungAbove(soldier));
        return soldier;
    }

    // Casts to a reference, so a soldier in some other state makes this throw std::bad_cast
    // instead of giving a wrong answer. Call it only while the soldier hangs.
    static SquadMemberState_HoldingLadder& Holding(const SquadMember& soldier) {
        auto* machine = soldier.GetSceneObject().GetComponent<Skyhoist::SquadMemberStateMachine>();
        return dynamic_cast<SquadMemberState_HoldingLadder&>(*machine->CurrentState());
    }

    static Bullet& BulletOf(const SquadMember& soldier) { return *Holding(soldier).GetBullet(); }

    // The bullet is hidden by deactivating its object, not by destroying it, so the same bullet
    // can be asked again and again.
    static bool BulletShown(const SquadMember& soldier) {
        return BulletOf(soldier).GetSceneObject().IsActiveInHierarchy();
    }

    static float FromLeftHand(const SquadMember& soldier, Vec3 point) {
        return glm::distance(soldier.LeftHandTransform()->GetPosition(), point);
    }

    // Measures along the world's z axis, not along the soldier's facing, and from where the left
    // hand is at the moment of the call.
    Vec3 Ahead(const SquadMember& soldier, float distance) const {
        return soldier.LeftHandTransform()->GetPosition() + Vec3{0.0f, 0.0f, distance};
    }
};

TEST_F(SquadMemberShootingTest, ShootsTheEnemyInReachUntilItFalls) {
    SquadMember& soldier = HangingSoldier({0.0f, 0.0f, 0.0f});
    RunFrames(120);  // the swing of the grab dies down
    TestEnemy& enemy = PlaceEnemy(Ahead(soldier, 10.0f), false);
    RunFrame();
    EXPECT_EQ(Holding(soldier).Enemy(), &enemy);
    EXPECT_TRUE(enemy.IsBeingAimed());
    EXPECT_TRUE(BulletShown(soldier));
    // The left hand points along the line of fire.
    const Vec3 hand = soldier.LeftHandTransform()->GetPosition();
    // The aim target is held about one unit from the hand towards the enemy. A dot product above
    // 0.99 keeps the two directions within about 8 degrees of each other.
    const Vec3 pointing = soldier.LeftHandAimTarget()->GetPosition() - hand;
    EXPECT_NEAR(glm::length(pointing), 1.0f, 0.05f);
    EXPECT_GT(glm::dot(glm::normalize(pointing),
                       glm::normalize(enemy.GetTransform().GetPosition() - hand)),
              0.99f);

    // The limit of 1200 frames is 20 seconds at 60 frames per second; it makes a soldier that
    // stops shooting fail the test instead of looping forever.
    for (int frame = 0; frame < 60 * 20 && !enemy.IsDefeated(); ++frame) {
        RunFrame();
    }
    EXPECT_TRUE(enemy.IsDefeated()) << "the one bullet kept coming back for more";
    RunFrame();
    EXPECT_EQ(Holding(soldier).Enemy(), nullptr);
    EXPECT_FALSE(BulletShown(soldier)) << "nothing left to shoot at";
}

TEST_F(SquadMemberShootingTest, FindsEnemiesByTheirCollidersReachIntoTheSearch) {
    struct Case {
        const char* what;
        float centreDistance;
        float radius;
        bool found;
    };
    // The near edges lie 9.5, 26 and 24 units ahead of the hand. The third enemy is found although
    // its centre is farther off than the second's, so it is the edge of the collider that decides.
    const Case cases[] = {
        {"well inside", 10.0f, 0.5f, true},
        {"just outside", 26.5f, 0.5f, false},
        {"centre outside, edge reaching in", 27.0f, 3.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SquadMember& soldier = HangingSoldier({0.0f, 0.0f, 0.0f});
        TestEnemy& enemy = PlaceEnemy(Ahead(soldier, c.centreDistance), false, c.radius);
        RunFrames(2);
        EXPECT_EQ(Holding(soldier).Enemy() == &enemy, c.found);
        // Both must go before the next case, or the enemy left at 10 units would still be there to
        // be found when the one at 26.5 should not be.
        scene.DestroyImmediate(enemy.GetSceneObject());
        scene.DestroyImmediate(soldier.GetSceneObject());
    }
}

TEST_F(SquadMemberShootingTest, PassesByDefeatedEnemiesAndOnesWithNowhereToAim) {
    SquadMember& soldier = HangingSoldier({0.0f, 0.0f, 0.0f});
    TestEnemy& defeated = PlaceEnemy(Ahead(soldier, 5.0f), false);
    defeated.DefeatNow();
    // The last argument leaves out the aim point; the enemy is otherwise as fit a target as any.
    PlaceEnemy(Ahead(soldier, 6.0f), false, 0.5f, false);
    RunFrames(3);
    EXPECT_EQ(Holding(soldier).Enemy(), nullptr);
    EXPECT_FALSE(BulletShown(soldier));

    // Stands behind the two unfit enemies, so finding it shows that nearer ones which are passed
    // over do not end the search.
    TestEnemy& target = PlaceEnemy(Ahead(soldier, 8.0f), false);
    RunFrames(2);
    EXPECT_EQ(Holding(soldier).Enemy(), &target);
}

TEST_F(SquadMemberShootingTest, AHumanEnemyTakesOneSoldierAnyOtherTakesAll) {
    SquadMember& first = HangingSoldier({0.0f, 0.0f, 0.0f});
    TestEnemy& human = PlaceEnemy(Ahead(first, 10.0f), true);
    // The human enemy is alone in the scene for this frame, which binds the first soldier to it
    // before there is a machine to choose.
    RunFrame();
    ASSERT_EQ(Holding(first).Enemy(), &human);

    TestEnemy& machine = PlaceEnemy(Ahead(first, 12.0f), false);
    SquadMember& second = HangingSoldier({1.5f, 0.0f, 0.0f});
    SquadMember& third = HangingSoldier({-1.5f, 0.0f, 0.0f});
    RunFrame();
    EXPECT_EQ(Holding(first).Enemy(), &human);
    EXPECT_EQ(Holding(second).Enemy(), &machine) << "the human enemy is taken";
    EXPECT_EQ(Holding(third).Enemy(), &machine) << "any number may fire at a machine";
}

TEST_F(SquadMemberShootingTest, AHitWhileHangingReleasesTheTargetForAnotherSoldier) {
    SquadMember& first = HangingSoldier({0.0f, 0.0f, 0.0f});
    TestEnemy& human = PlaceEnemy(Ahead(first, 10.0f), true);
    RunFrame();
    SquadMember& second = HangingSoldier({1.5f, 0.0f, 0.0f});
    RunFrame();
    ASSERT_EQ(Holding(second).Enemy(), nullptr);
    // Fetched before the hit, because BulletOf needs the holding state and the hit ends it.
    Bullet& firstBullet = BulletOf(first);
    ASSERT_TRUE(firstBullet.GetSceneObject().IsActiveInHierarchy());

    first.TakeDamage(1.0f, Vec3{0.0f}, Vec3{0.0f, 0.0f, 0.1f});
    // No frame has run since the hit, so the target must be released and the bullet hidden within
    // TakeDamage itself.
    EXPECT_FALSE(human.IsBeingAimed());
    EXPECT_FALSE(firstBullet.GetSceneObject().IsActiveInHierarchy()) << "no shot hangs in the air";
    RunFrame();
    EXPECT_EQ(Holding(second).Enemy(), &human);
}

TEST_F(SquadMemberShootingTest,
       ATargetDefeatedMidShotHidesTheBulletThenTheNextShotStartsAtTheHand) {
    SquadMember& soldier = HangingSoldier({0.0f, 0.0f, 0.0f});
    TestEnemy& first = PlaceEnemy(Ahead(soldier, 20.0f), false);
    RunFrames(3);
    ASSERT_TRUE(BulletShown(soldier));
    ASSERT_GT(FromLeftHand(soldier, BulletOf(soldier).GetTransform().GetPosition()), 0.5f)
        << "a shot in flight";

    first.DefeatNow();
    // The next enemy is in place before the frame that drops the old one. An enemy placed just
    // before a frame can be picked in it, so the null target below comes from the drop and not
    // from a lack of candidates.
    TestEnemy& next = PlaceEnemy(Ahead(soldier, 15.0f) + Vec3{3.0f, 0.0f, 0.0f}, false);
    RunFrame();
    EXPECT_FALSE(BulletShown(soldier));
    EXPECT_EQ(Holding(soldier).Enemy(), nullptr) << "dropped; the search waits a frame";

    RunFrame();
    EXPECT_EQ(Holding(soldier).Enemy(), &next);
    EXPECT_TRUE(BulletShown(soldier));
    const float step = glm::distance(BulletOf(soldier).GetTransform().GetPosition(),
                                     soldier.LeftHandTransform()->GetPosition());
    // Allows one frame of flight at the top speed plus half a unit of slack. At a top speed of 60,
    // for example, the limit would be 60 / 60 + 0.5 = 1.5 units.
    EXPECT_LE(step, soldier.BulletSpeedRange().y / 60.0f + 0.5f)
        << "the new shot left from the hand";
}

TEST_F(SquadMemberShootingTest, ARemovedTargetIsReplacedInTheSameFrame) {
    SquadMember& soldier = HangingSoldier({0.0f, 0.0f, 0.0f});
    TestEnemy& first = PlaceEnemy(Ahead(soldier, 10.0f), false);
    RunFrame();
    ASSERT_EQ(Holding(soldier).Enemy(), &first);
    TestEnemy& next = PlaceEnemy(Ahead(soldier, 12.0f), false);
    RunFrame();  // the new enemy's collider joins the world
    // The target is gone before the soldier's next update. Unlike a defeated target, which costs a
    // frame without one, a destroyed target is replaced in that same update.
    scene.DestroyImmediate(first.GetSceneObject());
    RunFrame();
    EXPECT_EQ(Holding(soldier).Enemy(), &next);
    EXPECT_TRUE(BulletShown(soldier));
}

TEST_F(SquadMemberShootingTest, AHangingAndShootingSoldierAllocatesNothingInASteadyFrame) {
    SquadMember& soldier = HangingSoldier({0.0f, 0.0f, 0.0f});
    PlaceEnemy(Ahead(soldier, 10.0f), false);
    // Its near edge is 39.5 units away, beyond the 26 already out of reach in the search test, so
    // it is present without becoming the target.
    PlaceEnemy(Ahead(soldier, 40.0f), true);
    RunFrames(60);  // warm-up: joints, solvers and the first shots
    // Health is compared in whole points, so the shots must take it past one: a drop from 99.5 to
    // 99.2 would read as 99 both times.
    const int healthBefore = static_cast<int>(Holding(soldier).Enemy()->CurrentHealth());

    // Created after the warm-up because its constructor sets the count to zero and starts the
    // counting.
    Testing::AllocationCounter counter;
    RunFrames(120);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_LT(static_cast<int>(Holding(soldier).Enemy()->CurrentHealth()), healthBefore)
        << "the frames did the shooting";
}

// A soldier's one bullet lives beside it, inside the level, so clearing the level for
// a retry or the next one takes the bullet too.
TEST_F(SquadMemberShootingTest, TheBulletGoesWithTheLevel) {
    SceneObject& level = scene.CreateObject("Level");
    SceneObject& copy = scene.Instantiate(*soldierTemplate, level.GetTransform());
    SquadMember& soldier = *copy.GetComponent<SquadMember>();
    RunFrame();
    HangOn(soldier, RungAbove(soldier));
    PlaceEnemy(Ahead(soldier, 10.0f), false);
    RunFrame();
    // A Ref can still be asked whether its object lives after the level is gone, when a plain
    // reference would dangle.
    const Ref<Bullet> bullet{&BulletOf(soldier)};
    ASSERT_TRUE(BulletShown(soldier));
    EXPECT_EQ(bullet->GetTransform().GetParent(), &level.GetTransform());

    scene.Destroy(level);
    RunFrame();
    EXPECT_FALSE(bullet.IsAlive());
}

}  // namespace
