/*
 * Plays the shipped turret frame by frame and checks how it tracks, fires, takes hits and is
 * defeated. The fixture sets up a camera and one turret, and a test then alternates frames with
 * helicopter reports through the shared helicopterMove event. Aiming and firing are measured in
 * frames of 1/60 s, so speeds and pauses become distances and frame counts. The defeat is seen
 * both in the turret's own child objects and as a payload on the enemyDefeated event.
 */
#include "core/EventCollection.h"
#include "enemies/EnemyTurret.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/view/Camera.h"
#include "squad/Bullet.h"
#include "tests/flow/PayloadLog.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using Platform::SceneObject;
using Platform::Vec3;
using Skyhoist::EnemyTurret;
using Skyhoist::EventCollection;

// The shipped turret at the origin, seen by a main camera behind and above it.
class EnemyTurretTest : public Testing::SceneTest {
protected:
    // The camera is in place before the turret, which needs a main camera to tell whether it is on
    // screen. The template library is a member with its own initialiser, so it is ready when this
    // body loads from it.
    EnemyTurretTest() {
        engine.SetScreenSize({1080.0f, 1920.0f});
        SceneObject& eye = scene.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.GetTransform().SetPosition({0.0f, 8.0f, -20.0f});
        eye.GetTransform().LookAt({0.0f, 3.0f, 0.0f});
        camera = &eye.AddComponent<Platform::Camera>();
        turretObject = &scene.Instantiate(*library.Load("enemies/EnemyTurret.json"));
        turret = turretObject->GetComponent<EnemyTurret>();
    }

    // A frame in which the helicopter reports itself at `heli`, as it does every frame.
    void FrameWithHelicopterAt(Vec3 heli) {
        // The report comes after the frame's updates, so those updates still use the position from
        // the frame before.
        RunFrame();
        EventCollection::helicopterMove.Invoke(heli);
    }

    // The path must exist, because the result of Find is used directly.
    SceneObject& Part(const char* path) {
        return turretObject->GetTransform().Find(path)->GetSceneObject();
    }

    Platform::TemplateLibrary library{SKYHOIST_ASSETS};
    Platform::Camera* camera = nullptr;
    SceneObject* turretObject = nullptr;
    EnemyTurret* turret = nullptr;
};

TEST_F(EnemyTurretTest, ItsAimPointChasesTheHelicopterAtItsOwnSpeedAndTheHeadFollowsIt) {
    const Vec3 heli{30.0f, 0.0f, 0.0f};
    float before = glm::distance(turret->AimPoint(), heli);
    ASSERT_EQ(before, 30.0f) << "the aim starts at the origin";
    // At 5 units a second the aim covers 5/60 a frame, so 30 units take 360 frames. The loop stops
    // at 359, while each step is still a full one; frame 360 closes the last 5/60.
    for (int frame = 1; frame < 360; ++frame) {
        FrameWithHelicopterAt(heli);
        const float now = glm::distance(turret->AimPoint(), heli);
        ASSERT_NEAR(before - now, 5.0f / 60.0f, 1e-3f) << "frame " << frame;
        before = now;
    }
    FrameWithHelicopterAt(heli);
    EXPECT_NEAR(glm::distance(turret->AimPoint(), heli), 0.0f, 1e-3f) << "there after 6 s";
    // Rounding over 360 steps may leave a tiny rest. One more frame must land exactly on the
    // helicopter, which a step of fixed length would overshoot.
    FrameWithHelicopterAt(heli);
    EXPECT_EQ(turret->AimPoint(), heli) << "and no overshoot";
    const Platform::Transform& head = Part("Head").GetTransform();
    const Vec3 toAim = Platform::Normalize(heli - head.GetPosition());
    EXPECT_NEAR(glm::dot(head.Forward(), toAim), 1.0f, 1e-4f);
}

// With nothing in the way each shot lands at the aim point; the next leaves 2 s
// after that. Off screen it never fires and its bullet hides.
TEST_F(EnemyTurretTest, OnScreenItFiresEveryTwoSecondsAfterTheLastShotLandedAndOffScreenNever) {
    const Vec3 heli{0.0f, 10.0f, 2.0f};
    std::vector<int> shots;
    bool wasShown = false;
    // Notes the frame number each time the bullet goes from hidden to shown, which marks a shot.
    // There may be no bullet at first, hence the null check. `wasShown` lives outside the lambda,
    // so a bullet in flight between two calls is not counted twice.
    const auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            FrameWithHelicopterAt(heli);
            const Skyhoist::Bullet* bullet = turret->CurrentBullet();
            const bool shown = bullet && bullet->GetSceneObject().IsActiveSelf();
            if (shown && !wasShown) {
                shots.push_back(static_cast<int>(engine.Clock().FrameCount()));
            }
            wasShown = shown;
        }
    };
    play(10 * 60);
    ASSERT_GE(shots.size(), 3u);
    EXPECT_GE(shots.front(), 2 * 60) << "the first shot waits out 2 s after the hidden one";
    for (std::size_t i = 1; i < shots.size(); ++i) {
        // A gap is the flight of one shot plus the 2 s wait after it lands, so it falls between
        // 120 and 180 frames.
        const int gap = shots[i] - shots[i - 1];
        EXPECT_GE(gap, 2 * 60) << i;
        EXPECT_LE(gap, 2 * 60 + 60) << i << ": a flight of under a second";
    }

    // The camera stands at z = -20 and now looks towards -z, which puts the turret behind it.
    camera->GetTransform().LookAt({0.0f, 8.0f, -40.0f});  // facing away
    shots.clear();
    play(6 * 60);
    EXPECT_TRUE(shots.empty());
    // Shots were fired earlier, so there is a bullet to look at; it must be hidden and not left
    // hanging in the air.
    EXPECT_FALSE(turret->CurrentBullet()->GetSceneObject().IsActiveSelf());
}

TEST_F(EnemyTurretTest, HitsUseThePoolInTurnAndTheDefeatExplodesRecoloursAndMovesTheParts) {
    FlowTesting::PayloadLog<Skyhoist::EnemyUnit> defeated{EventCollection::enemyDefeated};
    const Platform::LineShape& fill = *Part("Health Bar/Fill").GetComponent<Platform::LineShape>();
    const Vec3 hits[] = {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 0}};
    const char* effects[] = {"Hit Effects/Hit Effect 0", "Hit Effects/Hit Effect 1",
                             "Hit Effects/Hit Effect 2"};
    const float health = turret->CurrentHealth();
    // Four hits of a quarter each empty the health. The fill reads 0.75, 0.5 and 0.25, and the
    // fourth hit, which wraps round to effect 0, is the defeat and hides the bar.
    for (int i = 0; i < 4; ++i) {
        turret->TakeDamage(health / 4.0f, hits[i], {0, 0, 1});
        SceneObject& used = Part(effects[i % 3]);
        EXPECT_EQ(used.GetTransform().GetPosition(), hits[i]) << "hit " << i;
        EXPECT_TRUE(used.IsActiveSelf());
        EXPECT_TRUE(used.GetComponent<Platform::ParticleSystem>()->IsPlaying());
        if (i < 3) {
            EXPECT_NEAR(fill.End().x, 1.0f - 0.25f * static_cast<float>(i + 1), 1e-5f);
        }
    }
    EXPECT_TRUE(turret->IsDefeated());
    EXPECT_FALSE(Part("Health Bar").IsActiveSelf());
    EXPECT_EQ(defeated.payloads, (std::vector<const Skyhoist::EnemyUnit*>{turret}));
    EXPECT_TRUE(Part("Explosion").GetComponent<Platform::ParticleSystem>()->IsPlaying());

    const int defeatedLayer = Platform::Layers::NameToLayer("Defeated");
    ASSERT_GE(defeatedLayer, 0);
    for (const char* part : {"Base", "Head/Housing", "Head/Barrel"}) {
        SCOPED_TRACE(part);
        const auto& renderer = *Part(part).GetComponent<Platform::MeshRenderer>();
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(renderer.Materials().empty());
        for (const auto& material : renderer.Materials()) {
            EXPECT_EQ(material, turret->DefeatedMaterial());
        }
        EXPECT_EQ(Part(part).GetLayer(), defeatedLayer);
    }
    // If the defeated material were null, parts with null materials would have matched it above.
    ASSERT_NE(turret->DefeatedMaterial(), nullptr);

    // Defeated for good: no more turning, hits or shots.
    const Vec3 aim = turret->AimPoint();
    turret->TakeDamage(1.0f, hits[4], {0, 0, 1});
    FrameWithHelicopterAt({20.0f, 10.0f, 0.0f});
    // The helicopter has moved to a new place, so a turret that still tracked would have shifted
    // its aim.
    EXPECT_EQ(turret->AimPoint(), aim);
    EXPECT_EQ(defeated.payloads.size(), 1u);
    // Effect 1 is next in turn after four hits on a pool of three, and it must stay where the
    // second hit left it.
    EXPECT_NE(Part(effects[1]).GetTransform().GetPosition(), hits[4]);
}

}  // namespace
