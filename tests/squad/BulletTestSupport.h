#pragma once

#include "core/IDamageable.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"
#include "squad/Bullet.h"
#include "tests/platform/physics/PhysicsSceneTest.h"

namespace BulletTesting {

// Takes hits as a soldier or an enemy would and remembers them; allocates nothing.
class DamageLog : public Platform::Component, public Skyhoist::IDamageable {
public:
    void TakeDamage(float damage, Platform::Vec3 hitPoint, Platform::Vec3 hitDirection) override {
        ++calls;
        totalDamage += damage;
        lastPoint = hitPoint;
        lastDirection = hitDirection;
    }

    int calls = 0;
    float totalDamage = 0.0f;
    Platform::Vec3 lastPoint{0.0f};
    Platform::Vec3 lastDirection{0.0f};
};

// A started bullet at the top of the scene and a cast point at the origin. Shots fly
// along +z in lanes of their own x; a call made between frames stands for the
// shooter's update, which runs after the frame's physics steps.
class BulletTest : public Testing::PhysicsSceneTest {
protected:
    static constexpr int TargetLayer = 10;
    static constexpr Platform::LayerBits TargetLayers = Platform::LayerBits::Of(TargetLayer);
    static constexpr float LaneWidth = 4.0f;

    // One frame first, so the bullet has had its first-frame call and takes part in
    // the physics steps.
    BulletTest() { RunFrame(); }

    void Initialize(float speed, Platform::LayerBits layers = TargetLayers) {
        bullet.InitializeBullet(cast.GetTransform(), {speed, speed}, layers);
    }

    static float LaneX(int lane) { return LaneWidth * static_cast<float>(lane); }

    // A thin wall across lane `lane` whose near face is at `nearZ`.
    // Its layer is set before its collider is made: a layer changed later reaches
    // the physics world only at the next step's sync, after the bullet's test.
    Platform::SceneObject& PlaceWall(int lane, float nearZ, int layer = TargetLayer) {
        Platform::SceneObject& wall = scene.CreateObject("Wall");
        wall.GetTransform().SetPosition({LaneX(lane), 0.0f, nearZ + 0.5f * WallThickness});
        wall.SetLayer(layer);
        wall.AddComponent<Platform::BoxCollider>().SetSize({2.0f, 2.0f, WallThickness});
        return wall;
    }

    DamageLog& PlaceTarget(int lane, float nearZ) {
        return PlaceWall(lane, nearZ).AddComponent<DamageLog>();
    }

    // Starts a shot down the lane and flies it for one frame.
    void FireOneFrame(int lane) {
        const Platform::Vec3 aim{LaneX(lane), 0.0f, 100.0f};
        cast.GetTransform().SetPosition({LaneX(lane), 0.0f, 0.0f});
        bullet.ResetAimPosition(aim);
        bullet.MoveToAimPosition(aim);
        RunFrame();
    }

    static constexpr float WallThickness = 0.1f;

    Platform::SceneObject& cast = scene.CreateObject("Cast");
    Platform::SceneObject& bulletObject = scene.CreateObject("Bullet");
    Skyhoist::Bullet& bullet = bulletObject.AddComponent<Skyhoist::Bullet>();
};

}  // namespace BulletTesting
