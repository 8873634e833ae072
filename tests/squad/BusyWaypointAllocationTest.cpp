#include "platform/physics/BulletMemory.h"
#include "tests/support/BusyWaypointScene.h"
#include "tests/support/PhysicsAllocationCounter.h"
#include "tests/support/ZigZagFlight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

using Testing::BusyWaypointMix;
using Testing::BusyWaypointScene;

constexpr int MeasuredFrames = 120;

float EnemyHealth(const BusyWaypointScene& waypoint) {
    float total = 0.0f;
    for (const Skyhoist::EnemyHuman* enemy : waypoint.enemies) {
        total += enemy->CurrentHealth();
    }
    return total;
}

// What two seconds of the busiest waypoint allocated, once it has settled, and whether
// those frames did the waypoint's work: the helicopter flying its zig-zag, the ladder
// swinging, every soldier hanging and firing, every enemy shooting back.
struct BusyFrames {
    std::size_t ours = 0;
    std::size_t bullets = 0;
    std::size_t bulletRequests = 0;
    int fewestSoldierShots = BusyWaypointScene::Soldiers;
    int framesWithAnEnemyShot = 0;
    float farthestFlown = 0.0f;
    float enemyHealthLost = 0.0f;
    int soldiersHanging = 0;
    int enemiesStanding = 0;
    int guardsStanding = 0;
    int nonFinitePoses = 0;
};

BusyFrames RunBusyFrames(BusyWaypointMix mix = {}, int warmUpRounds = 1) {
    BusyWaypointScene waypoint{SKYHOIST_ASSETS, mix};
    BusyFrames seen;
    if (waypoint.helicopter->CurrentSquadMemberAmount() != mix.soldiers) {
        ADD_FAILURE() << "the helicopter picked up "
                      << waypoint.helicopter->CurrentSquadMemberAmount() << " soldiers";
        return seen;
    }
    // Whole rounds of the zig-zag first: its hardest swings set how many contacts Bullet
    // keeps at once, and the blocks for them are then there to reuse.
    const int cycleFrames = static_cast<int>(
        std::ceil(Testing::ZigZagFlight::CycleSeconds() / BusyWaypointScene::FrameSeconds));
    for (int frame = 0; frame < warmUpRounds * cycleFrames; ++frame) {
        waypoint.RunFrame();
    }
    const Platform::Vec3 bodyBefore = waypoint.helicopterBody->GetTransform().GetPosition();
    const float healthBefore = EnemyHealth(waypoint);
    {
        Testing::PhysicsAllocationCounter counter;
        const std::size_t requestsBefore = Platform::BulletMemory::Requests();
        for (int frame = 0; frame < MeasuredFrames; ++frame) {
            waypoint.RunFrame();
            seen.fewestSoldierShots =
                std::min(seen.fewestSoldierShots, waypoint.SoldierShotsInFlight());
            seen.framesWithAnEnemyShot += waypoint.EnemyShotsInFlight() > 0 ? 1 : 0;
            seen.farthestFlown = std::max(
                seen.farthestFlown,
                glm::length(waypoint.helicopterBody->GetTransform().GetPosition() - bodyBefore));
        }
        seen.ours = counter.Ours();
        seen.bullets = counter.Bullets();
        seen.bulletRequests = Platform::BulletMemory::Requests() - requestsBefore;
    }
    seen.enemyHealthLost = healthBefore - EnemyHealth(waypoint);
    seen.soldiersHanging = waypoint.SoldiersHanging();
    seen.enemiesStanding = waypoint.EnemiesStanding();
    seen.guardsStanding = waypoint.GuardsStanding();
    seen.nonFinitePoses = waypoint.engine.NonFinitePoseCount();
    return seen;
}

// Bullet allocates whenever two parts of a swinging ragdoll come near each other (its
// compound algorithms, a few hundred times a frame here); its blocks are reused, so
// none of that reaches the heap once the waypoint has settled.
TEST(BusyWaypointAllocationTest, SteadyFramesOfABusyWaypointAllocateNothingOfOursOrBullets) {
    const BusyFrames seen = RunBusyFrames();
    EXPECT_EQ(seen.ours, 0u);
    EXPECT_EQ(seen.bullets, 0u);
    EXPECT_GT(seen.bulletRequests, 0u) << "Bullet did ask, and was served from reused blocks";

    EXPECT_GT(seen.fewestSoldierShots, 0) << "every frame has a soldier's shot in flight";
    // Each enemy rests twice as long as its shot flies, so with some draws all of them
    // rest at once for a frame or two.
    EXPECT_GE(seen.framesWithAnEnemyShot, MeasuredFrames * 9 / 10)
        << "nearly every frame has an enemy's shot in flight";
    EXPECT_GT(seen.enemyHealthLost, 0.0f) << "the soldiers' shots landed";
    EXPECT_GT(seen.farthestFlown, 1.0f) << "the helicopter flew";
    EXPECT_EQ(seen.soldiersHanging, BusyWaypointScene::Soldiers) << "nobody fell";
    EXPECT_EQ(seen.enemiesStanding, BusyWaypointScene::Enemies);
    EXPECT_EQ(seen.nonFinitePoses, 0);
}

// Six turrets firing at the helicopter and a titan reaching for it join ten human
// enemies against ten hanging soldiers: the mix the game's busiest guarded waypoint holds.
TEST(BusyWaypointAllocationTest, SteadyFramesWithTurretsAndATitanAllocateNothingOfOursOrBullets) {
    const BusyWaypointMix mix{.soldiers = 10, .humans = 10, .turrets = 6, .titan = true};
    // Here Bullet meets its most pairs at once only in the second round of the zig-zag:
    // after one it still took a block from the heap later on.
    const BusyFrames seen = RunBusyFrames(mix, 2);
    EXPECT_EQ(seen.ours, 0u);
    EXPECT_EQ(seen.bullets, 0u);

    EXPECT_GT(seen.fewestSoldierShots, 0) << "every frame has a soldier's shot in flight";
    // Each enemy rests twice as long as its shot flies, so with some draws all of them
    // rest at once for a frame or two.
    EXPECT_GE(seen.framesWithAnEnemyShot, MeasuredFrames * 9 / 10)
        << "nearly every frame has an enemy's shot in flight";
    EXPECT_GT(seen.enemyHealthLost, 0.0f) << "the soldiers' shots landed";
    EXPECT_GT(seen.farthestFlown, 1.0f) << "the helicopter flew";
    EXPECT_EQ(seen.soldiersHanging, mix.soldiers) << "nobody fell";
    EXPECT_EQ(seen.enemiesStanding, mix.humans);
    EXPECT_EQ(seen.guardsStanding, mix.turrets + 1);
    EXPECT_EQ(seen.nonFinitePoses, 0);
}

}  // namespace
