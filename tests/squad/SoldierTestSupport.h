#pragma once

#include "enemies/EnemyUnit.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "squad/SquadMember.h"
#include "squad/SquadMemberStateMachine.h"
#include "tests/support/SceneFixture.h"

#include <string>

namespace SoldierTesting {

inline constexpr int EnemyLayer = 13;

// An enemy whose aim points and kind a test sets directly.
class TestEnemy : public Skyhoist::EnemyUnit {
public:
    void AddAimPoint(Platform::Transform& point) { _aimablePosition.emplace_back(point); }
    void SetHuman(bool human) { _isHuman = human; }
};

// The shipped soldier template in an empty scene, with rungs and enemies made
// on the spot. A soldier is initialised by the first frame after it is made.
class SoldierTest : public Testing::SceneTest {
protected:
    SoldierTest() : library(SKYHOIST_ASSETS), soldierTemplate(library.Load("squad/Soldier.json")) {}

    Skyhoist::SquadMember& Spawn(Platform::Vec3 position) {
        Platform::SceneObject& object =
            scene.Instantiate(*soldierTemplate, position, Platform::Quat{1.0f, 0.0f, 0.0f, 0.0f});
        return *object.GetComponent<Skyhoist::SquadMember>();
    }

    Platform::Transform& MakeRung(Platform::Vec3 position) {
        Platform::Transform& rung = scene.CreateObject("Rung").GetTransform();
        rung.SetPosition(position);
        return rung;
    }

    // A grip for the soldier's right hand within one jump step of where it stands.
    Platform::Transform& RungAbove(const Skyhoist::SquadMember& soldier) {
        return MakeRung(soldier.RightHandAimTarget()->GetPosition() +
                        Platform::Vec3{0.0f, 1.0f, 0.5f});
    }

    // A sphere on the enemy layer at `position`, its aim point at its centre.
    TestEnemy& PlaceEnemy(Platform::Vec3 position, bool human, float radius = 0.5f,
                          bool withAimPoint = true) {
        Platform::SceneObject& object = scene.CreateObject("Enemy");
        object.GetTransform().SetPosition(position);
        TestEnemy& enemy = object.AddComponent<TestEnemy>();
        enemy.SetHuman(human);
        Platform::SceneObject& body = scene.CreateObject("Body");
        body.GetTransform().SetParent(&object.GetTransform(), false);
        body.SetLayer(EnemyLayer);
        body.AddComponent<Platform::SphereCollider>().SetRadius(radius);
        if (withAimPoint) {
            Platform::SceneObject& aim = scene.CreateObject("Aim");
            aim.GetTransform().SetParent(&object.GetTransform(), false);
            enemy.AddAimPoint(aim.GetTransform());
        }
        return enemy;
    }

    // Picked up onto `rung` and run until hanging there.
    void HangOn(Skyhoist::SquadMember& soldier, Platform::Transform& rung) {
        soldier.DetectedByHeli(rung);
        RunFrame();  // waving to jumping
        RunFrame();  // within one step: jumping to holding the ladder
    }

    static const std::string& StateName(const Skyhoist::SquadMember& soldier) {
        return soldier.GetSceneObject()
            .GetComponent<Skyhoist::SquadMemberStateMachine>()
            ->CurrentStateName();
    }

    Platform::TemplateLibrary library;
    Platform::TemplatePtr soldierTemplate;
};

}  // namespace SoldierTesting
