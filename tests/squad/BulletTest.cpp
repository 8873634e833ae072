/*
 * Flies a bullet at moving and fixed aims and checks its speed, its hit test and the damage it
 * deals, first on a bare fixture and last on the shipped templates. A shot has a fixed order: a
 * reset puts the bullet at the cast transform and clears its hit flag, a move carries it one
 * frame's distance, and the frame run afterwards lets physics steps test the stretch ahead. That
 * stretch is as long as the motion since the last step, so wall distances here are chosen from
 * speed and frame time. Results are read from the hit flag and from damage logs on or above the
 * colliders. Lanes set cases side by side along x, so one shot does not meet another's walls.
 */
#include "squad/Bullet.h"

#include "enemies/EnemyUnit.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/fields/ComponentType.h"
#include "platform/maths/Random.h"
#include "platform/scene/ObjectTemplate.h"
#include "tests/squad/BulletTestSupport.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/PhysicsAllocationCounter.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <variant>

namespace {

using BulletTesting::BulletTest;
using BulletTesting::DamageLog;
using Platform::SceneObject;
using Platform::Vec3;
using Testing::SameRotation;
using Testing::VecNear;

// ---- Flight ----

TEST_F(BulletTest, ChasesTheTargetsCurrentPositionKeepingTheStartOrientation) {
    Initialize(6.0f);  // 0.1 units a frame
    cast.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    // Put somewhere unrelated, so that finding it at the cast position below proves the reset
    // moved it.
    bulletObject.GetTransform().SetPosition({7.0f, 7.0f, 7.0f});
    SceneObject& target = scene.CreateObject("Target");
    target.GetTransform().SetPosition({0.0f, 1.0f, 10.0f});

    bullet.ResetTarget(target.GetTransform());
    Platform::Transform& flight = bulletObject.GetTransform();
    EXPECT_TRUE(VecNear(flight.GetPosition(), {0.0f, 1.0f, 0.0f}, 0.0f));
    const Platform::Quat startRotation = flight.GetRotation();
    EXPECT_TRUE(SameRotation(startRotation, Platform::LookRotation(Platform::Forward)));

    for (int frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE(frame);
        // Moved before each step: a bullet still flying at the position seen on reset would fail
        // the direction check. The rotation is expected to ignore the motion and keep facing where
        // the target first stood.
        target.GetTransform().SetPosition({2.0f * static_cast<float>(frame), 1.0f, 10.0f});
        const Vec3 before = flight.GetPosition();
        bullet.MoveToAimTransform();
        const Vec3 step = flight.GetPosition() - before;
        EXPECT_NEAR(glm::length(step), 0.1f, 1e-5f);
        EXPECT_TRUE(VecNear(Platform::Normalize(step),
                            Platform::Normalize(target.GetTransform().GetPosition() - before)));
        EXPECT_TRUE(SameRotation(flight.GetRotation(), startRotation));
        RunFrame();
    }
}

TEST_F(BulletTest, LandsExactlyOnAFixedAimAndStaysThere) {
    Initialize(30.0f);                   // 0.5 units a frame
    const Vec3 aim{0.72f, 0.0f, 0.96f};  // 1.2 units away
    bullet.ResetAimPosition(aim);
    EXPECT_TRUE(
        SameRotation(bulletObject.GetTransform().GetRotation(), Platform::LookRotation(aim)));

    // The third step has only 0.2 left of its 0.5, so it is cut short to land on the aim, and the
    // fourth has nowhere to go. Overshooting would show as 1.5.
    const float expectedDistances[] = {0.5f, 1.0f, 1.2f, 1.2f};
    for (float expected : expectedDistances) {
        bullet.MoveToAimPosition(aim);
        RunFrame();
        EXPECT_NEAR(glm::length(bulletObject.GetTransform().GetPosition()), expected, 1e-5f);
    }
    EXPECT_EQ(bulletObject.GetTransform().GetPosition(), aim);
    EXPECT_FALSE(bullet.IsHit()) << "nothing on the layers at the aim point";
}

// The flight is per second: the same distance at every frame rate.
class BulletSpeedSweepTest : public BulletTest, public ::testing::WithParamInterface<int> {};

TEST_P(BulletSpeedSweepTest, FixedSpeedRangeFliesEveryShotAtThatSpeed) {
    const int framesPerSecond = GetParam();
    const float frameSeconds = 1.0f / static_cast<float>(framesPerSecond);
    // Gives the clock this rate's frame time before the first move, which comes ahead of the
    // loop's first frame.
    engine.RunFrame(frameSeconds);
    Initialize(20.0f);
    const Vec3 aim{0.0f, 0.0f, 100.0f};
    for (int shot = 0; shot < 3; ++shot) {
        SCOPED_TRACE(shot);
        // Equal ends leave the draw a single outcome. Half a second at 20 units a second is 10
        // units, whether flown in 15, 30 or 60 steps.
        bullet.ResetBulletSpeed({20.0f, 20.0f});
        bullet.ResetAimPosition(aim);
        for (int frame = 0; frame < framesPerSecond / 2; ++frame) {
            bullet.MoveToAimPosition(aim);
            engine.RunFrame(frameSeconds);
        }
        EXPECT_NEAR(bulletObject.GetTransform().GetPosition().z, 10.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(BulletFrameRates, BulletSpeedSweepTest, ::testing::Values(30, 60, 120));

TEST_F(BulletTest, EachSpeedDrawLiesInTheShootersRange) {
    // A fixed seed makes the draws, and so the count of distinct speeds, repeat from run to run.
    Platform::Random::Seed(7);
    bullet.InitializeBullet(cast.GetTransform(), {10.0f, 30.0f}, TargetLayers);
    const Vec3 aim{0.0f, 0.0f, 100.0f};
    std::set<float> speeds;
    for (int shot = 0; shot < 20; ++shot) {
        // The first shot flies at the speed drawn by the initialisation, the later ones at a speed
        // drawn by the reset, so both ways of drawing are held to the range.
        if (shot > 0) {
            bullet.ResetBulletSpeed({10.0f, 30.0f});
        }
        bullet.ResetAimPosition(aim);
        bullet.MoveToAimPosition(aim);
        // One move from z = 0 covers speed times frame time, so dividing gives the speed back: z =
        // 0.333 at 60 frames a second means 20.
        const float speed = bulletObject.GetTransform().GetPosition().z / FrameSeconds;
        EXPECT_GE(speed, 10.0f - 1e-3f);
        EXPECT_LE(speed, 30.0f + 1e-3f);
        speeds.insert(speed);
    }
    EXPECT_GT(speeds.size(), 10u) << "a new speed is drawn for each shot";
}

// ---- Hit test ----

struct LookAheadCase {
    const char* name;
    float wallNearZ;
    bool hit;
};

// Found by the test library through its name and signature; failures then show the case's name
// instead of its raw bytes.
void PrintTo(const LookAheadCase& c, std::ostream* out) { *out << c.name; }

// Reset at the origin and moved 0.5 units: the next step tests z from 0.5 to 1.0.
class BulletLookAheadTest : public BulletTest,
                            public ::testing::WithParamInterface<LookAheadCase> {};

TEST_P(BulletLookAheadTest, TestsTheStretchAheadOfTheBullet) {
    Initialize(30.0f);
    DamageLog& target = PlaceTarget(0, GetParam().wallNearZ);

    FireOneFrame(0);  // two physics steps; the second sees no motion

    EXPECT_EQ(bullet.IsHit(), GetParam().hit);
    // Exactly one call, although the frame holds two physics steps: a second test of the same
    // stretch would make it two.
    ASSERT_EQ(target.calls, GetParam().hit ? 1 : 0);
    if (GetParam().hit) {
        EXPECT_FLOAT_EQ(target.totalDamage, 1.0f);
        EXPECT_TRUE(VecNear(target.lastPoint, {0.0f, 0.0f, GetParam().wallNearZ}, 1e-3f));
        EXPECT_TRUE(VecNear(target.lastDirection, {0.0f, 0.0f, 0.5f}, 1e-5f))
            << "the motion of the last step, not normalised";
    }
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(BulletWalls, BulletLookAheadTest,
                         ::testing::Values(LookAheadCase{"BehindTheBullet", 0.2f, false},
                                           LookAheadCase{"WithinTheNextStep", 0.7f, true},
                                           LookAheadCase{"BeyondTheNextStep", 1.1f, false}),
                         [](const auto& testCase) { return std::string{testCase.param.name}; });

TEST_F(BulletTest, DamagesTheDamageableNearestAboveTheHitCollider) {
    Initialize(30.0f);
    struct Case {
        const char* name;
        bool onCollider;
        bool onParent;
        int expected;  // 0 the collider's object, 1 its parent, 2 its grandparent
    };
    const Case cases[] = {
        {"on the collider's object", true, true, 0},
        {"on its parent", false, true, 1},
        {"on its grandparent only", false, false, 2},
    };
    for (int lane = 0; lane < 3; ++lane) {
        const Case& c = cases[lane];
        SCOPED_TRACE(c.name);
        SceneObject& grandparent = scene.CreateObject("Enemy");
        SceneObject& parent = scene.CreateObject("Torso", &grandparent.GetTransform());
        SceneObject& collider = PlaceWall(lane, 0.7f);
        collider.GetTransform().SetParent(&parent.GetTransform());
        // The grandparent has a log in each case, so damage that climbs past the nearest one would
        // show there. Null marks an object without a log.
        DamageLog* logs[3] = {c.onCollider ? &collider.AddComponent<DamageLog>() : nullptr,
                              c.onParent ? &parent.AddComponent<DamageLog>() : nullptr,
                              &grandparent.AddComponent<DamageLog>()};

        FireOneFrame(lane);

        EXPECT_TRUE(bullet.IsHit());
        // Looks at the logs that should stay silent as well, since damage must stop at the first
        // one found going up.
        for (int i = 0; i < 3; ++i) {
            if (logs[i]) {
                EXPECT_EQ(logs[i]->calls, i == c.expected ? 1 : 0) << "log " << i;
            }
        }
    }
}

TEST_F(BulletTest, DamagesOneTargetPerStepTheFirstDamageableOnThePath) {
    // The first move ends at z = 0.5 and the test reaches to 1.0, which takes in 0.6 and 0.85.
    Initialize(30.0f);
    // Both walls lie within the stretch that the first step tests.
    DamageLog& nearTarget = PlaceTarget(0, 0.6f);
    DamageLog& farTarget = PlaceTarget(0, 0.85f);
    PlaceWall(1, 0.6f);  // takes no damage, so the visit goes on past it
    DamageLog& behindWall = PlaceTarget(1, 0.85f);

    FireOneFrame(0);
    EXPECT_EQ(nearTarget.calls, 1);
    // The second physics step of the frame has no motion to test, so it does not pick up the far
    // target either.
    EXPECT_EQ(farTarget.calls, 0);

    FireOneFrame(1);
    EXPECT_EQ(behindWall.calls, 1);
}

TEST_F(BulletTest, AnythingOnTheCollidableLayersEndsTheShot) {
    Initialize(30.0f);
    struct Case {
        const char* name;
        int layer;  // -1: no wall
        bool trigger;
        bool hit;
    };
    // The hit flag does not depend on damage: none of these walls has a damage log. The layer
    // decides, and being a trigger makes no difference.
    const Case cases[] = {
        {"a wall that takes no damage", TargetLayer, false, true},
        {"a trigger", TargetLayer, true, true},
        {"a wall on another layer", TargetLayer + 1, false, false},
        {"nothing", -1, false, false},
    };
    for (int lane = 0; lane < 4; ++lane) {
        const Case& c = cases[lane];
        SCOPED_TRACE(c.name);
        if (c.layer >= 0) {
            SceneObject& wall = PlaceWall(lane, 0.7f, c.layer);
            wall.GetComponent<Platform::BoxCollider>()->SetTrigger(c.trigger);
        }
        FireOneFrame(lane);
        EXPECT_EQ(bullet.IsHit(), c.hit);
    }
}

TEST_F(BulletTest, StartingAShotClearsIsHit) {
    Initialize(30.0f);
    PlaceWall(0, 0.7f);
    SceneObject& target = scene.CreateObject("Target");
    target.GetTransform().SetPosition({LaneX(0), 0.0f, 100.0f});

    FireOneFrame(0);
    ASSERT_TRUE(bullet.IsHit());
    bullet.ResetTarget(target.GetTransform());
    EXPECT_FALSE(bullet.IsHit());

    bullet.MoveToAimTransform();
    RunFrame();
    // The same wall has to be hit again, or the second reset would have no set flag to clear and
    // the last check would prove nothing.
    ASSERT_TRUE(bullet.IsHit());
    bullet.ResetAimPosition({LaneX(0), 0.0f, 100.0f});
    EXPECT_FALSE(bullet.IsHit());
}

TEST_F(BulletTest, HiddenBulletTestsNothingUntilShownAgain) {
    Initialize(30.0f);
    DamageLog& target = PlaceTarget(0, 0.7f);
    const Vec3 aim{0.0f, 0.0f, 100.0f};
    bullet.ResetAimPosition(aim);
    bulletObject.SetActive(false);
    // Still moves the transform by 0.5 while hidden, but the frames that follow test none of it.
    bullet.MoveToAimPosition(aim);
    RunFrames(3);
    EXPECT_EQ(target.calls, 0);
    EXPECT_FALSE(bullet.IsHit());

    bulletObject.SetActive(true);
    // No move comes after the showing, so this hit rests on the motion made while hidden: it was
    // kept, and the stretch from 0.5 to 1.0 contains the wall at 0.7.
    RunFrame();
    EXPECT_EQ(target.calls, 1);
    EXPECT_TRUE(bullet.IsHit());
}

// Made and hidden by its shooter before it ever ran, then shown and flown in one update:
// the next frame's first physics step tests that first unit of flight, so a wall just
// past it is hit before the second update carries the bullet beyond.
TEST_F(BulletTest, AShotFromABulletMadeHiddenIsTestedFromItsFirstStep) {
    bulletObject.SetActive(false);
    RunFrame();
    Initialize(60.0f);  // 1 unit a frame
    DamageLog& target = PlaceTarget(0, 1.5f);
    const Vec3 aim{0.0f, 0.0f, 100.0f};
    bullet.ResetAimPosition(aim);
    bulletObject.SetActive(true);
    // Ends at z = 1, so the next step tests 1 to 2 and meets the wall at 1.5. The second move
    // reaches 2, after which the wall lies behind and could no longer be hit.
    bullet.MoveToAimPosition(aim);
    RunFrame();
    bullet.MoveToAimPosition(aim);
    RunFrame();
    EXPECT_EQ(target.calls, 1);
}

// Frames of 1/240 s: a physics step every second frame tests both frames' motion.
TEST_F(BulletTest, FramesBetweenStepsAreTestedAsOneMotion) {
    constexpr float quarterFrame = 1.0f / 240.0f;
    // These two frames set the frame time for the first move and also line up the physics clock,
    // so the next step falls due after exactly two more frames.
    engine.RunFrame(quarterFrame);
    engine.RunFrame(quarterFrame);  // the step falls due here
    Initialize(60.0f);              // 0.25 units a frame
    DamageLog& target = PlaceTarget(0, 0.9f);
    const Vec3 aim{0.0f, 0.0f, 100.0f};
    bullet.ResetAimPosition(aim);

    bullet.MoveToAimPosition(aim);
    engine.RunFrame(quarterFrame);
    ASSERT_EQ(target.calls, 0) << "no step in this frame";
    bullet.MoveToAimPosition(aim);
    // Both moves add up to 0.5, so the step tests 0.5 to 1.0 and finds the wall at 0.9. With the
    // last frame's 0.25 alone it would stop at 0.75 and miss.
    engine.RunFrame(quarterFrame);

    ASSERT_EQ(target.calls, 1);
    EXPECT_TRUE(VecNear(target.lastDirection, {0.0f, 0.0f, 0.5f}, 1e-5f));
}

// A shooter's whole routine: hide, show, new speed, new aim, flight, hits.
TEST_F(BulletTest, ShotsAndStepsAllocateNothing) {
    Initialize(30.0f);
    for (int lane = 0; lane < 4; ++lane) {
        if (lane % 2 == 0) {
            PlaceTarget(lane, 1.2f);
        } else {
            PlaceWall(lane, 1.2f);
        }
    }
    SceneObject& target = scene.CreateObject("Target");
    // Even shots chase a transform and odd ones fly at a fixed point. As lanes repeat every five
    // shots, ten shots take each lane once in both ways.
    const auto shot = [&](int i) {
        const int lane = i % 5;  // lane 4 holds nothing: those shots reach their aim
        const Vec3 aim{LaneX(lane), 0.0f, 3.0f};
        cast.GetTransform().SetPosition({LaneX(lane), 0.0f, 0.0f});
        target.GetTransform().SetPosition(aim);
        bulletObject.SetActive(true);
        bullet.ResetBulletSpeed({25.0f, 35.0f});
        if (i % 2 == 0) {
            bullet.ResetTarget(target.GetTransform());
        } else {
            bullet.ResetAimPosition(aim);
        }
        // The slowest draw, 25 units a second, covers the 3 units in eight moves, so the limit of
        // 20 does not cut a shot short.
        for (int frame = 0; frame < 20; ++frame) {
            if (i % 2 == 0) {
                bullet.MoveToAimTransform();
            } else {
                bullet.MoveToAimPosition(aim);
            }
            const float left = glm::length(aim - bulletObject.GetTransform().GetPosition());
            // Checked after the move, so a hit found while a frame ran ends the shot one move
            // later.
            if (bullet.IsHit() || left < 0.1f) {
                break;
            }
            RunFrame();
        }
        bulletObject.SetActive(false);
        RunFrame();
    };
    // Takes each kind of shot through once before counting, so that anything allocated on first
    // use is left out.
    for (int i = 0; i < 10; ++i) {
        shot(i);
    }

    const Testing::PhysicsAllocationCounter counter;
    for (int i = 0; i < 100; ++i) {
        shot(i);
    }
    EXPECT_EQ(counter.Ours(), 0u);
    EXPECT_EQ(counter.Bullets(), 0u);
    // Guards against an empty success: no allocations would mean little if nothing was hit. A lane
    // with a damage log sees 22 of the 110 shots.
    EXPECT_GT(scene.FindFirst<DamageLog>()->calls, 10) << "the shots did hit";
}

// ---- The shipped templates ----

class BulletShippedTemplateTest : public Testing::SceneTest {};

TEST_F(BulletShippedTemplateTest, BulletFiredAtTheHumanEnemyLowersItsHealthByItsDamage) {
    Platform::TemplateLibrary library{SKYHOIST_ASSETS};  // also reads the layer names
    SceneObject& enemyObject =
        scene.Instantiate(*library.Load("enemies/EnemyHuman.json"), {0.0f, 0.0f, 10.0f},
                          Platform::Quat{1.0f, 0.0f, 0.0f, 0.0f});
    SceneObject& bulletObject = scene.Instantiate(*library.Load("squad/Bullet.json"));
    SceneObject& hand = scene.CreateObject("Hand");
    hand.GetTransform().SetPosition({0.3f, 1.2f, 0.0f});
    auto& enemy = *enemyObject.GetComponent<Skyhoist::EnemyUnit>();
    auto& bullet = *bulletObject.GetComponent<Skyhoist::Bullet>();
    // Read from the instantiated component by field name, so the expected loss follows the shipped
    // value and a change of that value does not break the test.
    const float damage = std::get<float>(Platform::ComponentRegistry::Instance()
                                             .Find("Bullet")
                                             ->FindField("_bulletDamage")
                                             ->Read(bullet)
                                             .value);
    ASSERT_GT(damage, 0.0f);
    const float healthBefore = enemy.CurrentHealth();

    const int enemyLayer = Platform::Layers::NameToLayer("Enemy");
    // Must hold before the layer is turned into a mask. The library has to be created earlier,
    // because the name lookup depends on the layer names it reads.
    ASSERT_GE(enemyLayer, 0);
    bullet.InitializeBullet(hand.GetTransform(), {20.0f, 20.0f},
                            Platform::LayerBits::Of(enemyLayer));
    // Hidden for a frame before its first shot, as a shooter keeps a bullet that is not in flight.
    bulletObject.SetActive(false);
    RunFrame();

    Platform::Transform& aim = *enemy.AimingPosition();
    bulletObject.SetActive(true);
    bullet.ResetTarget(aim);
    // At a third of a unit a frame, the 10 or so units take about 30 frames; the limit only keeps
    // a shot that never arrives from looping forever.
    for (int frame = 0; frame < 120; ++frame) {
        bullet.MoveToAimTransform();
        const float left =
            glm::length(aim.GetPosition() - bulletObject.GetTransform().GetPosition());
        if (bullet.IsHit() || left < 0.1f) {
            break;
        }
        RunFrame();
    }
    bulletObject.SetActive(false);
    // Leaves time for any further damage to show: a second hit would take the health below the
    // single loss expected at the end.
    RunFrames(3);

    // The loop also ends when the bullet comes close to its aim or runs out of frames, so the flag
    // tells whether a collider ended it.
    ASSERT_TRUE(bullet.IsHit()) << "the shot ended on the enemy's collider";
    EXPECT_FLOAT_EQ(enemy.CurrentHealth(), healthBefore - damage);
}

}  // namespace
