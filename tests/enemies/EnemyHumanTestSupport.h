#pragma once

#include "enemies/EnemyHuman.h"
#include "enemies/EnemyHumanStateMachine.h"
#include "enemies/EnemyHumanState_Shooting.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/diagnostics/DebugLog.h"
#include "platform/maths/Random.h"
#include "platform/view/Camera.h"
#include "squad/Bullet.h"
#include "squad/SquadMember.h"
#include "tests/platform/physics/PhysicsSceneTest.h"
#include "tests/support/TemplateTreeBuilder.h"

namespace EnemyTesting {

// The shipped human enemy standing at the origin, facing +z, with a screen of
// 200 x 100 pixels. Soldiers are bare SquadMembers: a head to aim at and, off to
// one side of it so that shots at the head fly past, a hit box on the Soldier
// layer for the enemy's search to find and a body on the Ragdoll layer for its
// shots to hit.
class EnemyHumanTest : public Testing::PhysicsSceneTest {
protected:
    static constexpr int RagdollLayer = 11;
    static constexpr int SoldierLayer = 14;
    static constexpr Platform::Vec3 CatchOffset{2.0f, 0.0f, 0.0f};

    EnemyHumanTest() : library(SKYHOIST_ASSETS) {
        engine.SetScreenSize({200.0f, 100.0f});
        Platform::Random::Seed(7);
        enemyObject = &scene.Instantiate(*library.Load("enemies/EnemyHuman.json"));
        enemy = enemyObject->GetComponent<Skyhoist::EnemyHuman>();
        machine = enemyObject->GetComponent<Skyhoist::EnemyHumanStateMachine>();
    }

    // Behind the enemy, looking along +z over its shoulder.
    Platform::Camera& AddMainCamera() {
        Platform::SceneObject& object = scene.CreateObject("Main Camera");
        object.SetTag("MainCamera");
        object.GetTransform().SetPosition({0.0f, 2.0f, -10.0f});
        Platform::Camera& camera = object.AddComponent<Platform::Camera>();
        camera.SetFieldOfView(90.0f);
        return camera;
    }

    Skyhoist::SquadMember& PlaceSoldier(Platform::Vec3 head, bool onLadder,
                                        Platform::Vec3 catchOffset = CatchOffset) {
        Testing::TemplateTreeBuilder tree{"Soldier"};
        tree.At("Head");
        tree.Place("Catch", catchOffset);
        tree.At("Catch").layer = SoldierLayer;
        tree.AddComponent("Catch", "SphereCollider", {{"_radius", {0.3f}}, {"_isTrigger", {true}}});
        tree.Place("Body", catchOffset);
        tree.At("Body").layer = RagdollLayer;
        tree.AddComponent("Body", "SphereCollider", {{"_radius", {0.3f}}});
        tree.AddComponent("", "SquadMember", {{"_headTransform", tree.Link("Head")}});
        Platform::SceneObject& copy = scene.Instantiate(*tree.Build());
        copy.GetTransform().SetPosition(head);
        auto& soldier = *copy.GetComponent<Skyhoist::SquadMember>();
        soldier.SetIsOnLadder(onLadder);
        return soldier;
    }

    Skyhoist::EnemyHumanState_Shooting* Shooting() const {
        return dynamic_cast<Skyhoist::EnemyHumanState_Shooting*>(machine->CurrentState().get());
    }
    Skyhoist::SquadMember* Target() const { return Shooting() ? Shooting()->Target() : nullptr; }
    Skyhoist::Bullet& ShotBullet() const { return *Shooting()->ShotBullet(); }
    bool BulletShown() const { return ShotBullet().GetSceneObject().IsActiveInHierarchy(); }
    Platform::Transform& Part(const char* path) const {
        return *enemyObject->GetTransform().Find(path);
    }

    Platform::DebugLog::Capture log;
    Platform::TemplateLibrary library;
    Platform::SceneObject* enemyObject = nullptr;
    Skyhoist::EnemyHuman* enemy = nullptr;
    Skyhoist::EnemyHumanStateMachine* machine = nullptr;
};

}  // namespace EnemyTesting
