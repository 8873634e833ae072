/*
 * Turns the current scene into one PilotView per look. Menus are read first: a pressable button,
 * or a scene without a helicopter, ends the look there with the other fields at their defaults.
 * Otherwise the helicopter's position is filled in before the soldiers and enemies are read, since
 * both passes measure their nearest from it.
 */
#include "app/PilotView.h"

#include "enemies/EnemyTurret.h"
#include "enemies/EnemyUnit.h"
#include "flow/GameLogicController.h"
#include "flow/Waypoint.h"
#include "helicopter/Helicopter.h"
#include "helicopter/PlayerInput.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "squad/SquadMember.h"

#include <algorithm>
#include <limits>

namespace Runner {
namespace {

// Height is left out, so a helicopter hovering at (0, 10, 0) is 5 from a soldier at (3, 0, 4), and
// 0 from one directly below.
float FlatDistance(Platform::Vec3 a, Platform::Vec3 b) {
    return glm::length(Platform::Vec2{a.x - b.x, a.z - b.z});
}

// A soldier already detected by the helicopter but not yet on the ladder is neither waiting nor
// counted aboard.
bool IsWaiting(const Skyhoist::SquadMember& soldier) {
    return soldier.GetSceneObject().IsActiveInHierarchy() && !soldier.IsDefeated() &&
           !soldier.IsOnLadder() && !soldier.IsDetectedByHeli();
}

}  // namespace

PilotView PilotEyes::Look(const Platform::Scene& scene,
                          std::span<const Platform::Vec3> unreachable) {
    PilotView view;
    LookAtMenus(scene, view);
    const auto* helicopter = scene.FindFirst<Skyhoist::Helicopter>();
    if (view.button || !helicopter) {
        return view;
    }
    view.inPlay = true;
    view.helicopter = helicopter->ModelPosition();
    if (const auto* input = scene.FindFirst<Skyhoist::PlayerInput>()) {
        view.flyingToNextWaypoint = input->IsMovingToNextWaypoint();
    }
    if (const auto* route = scene.FindFirst<Skyhoist::GameLogicController>()) {
        if (const Skyhoist::Waypoint* waypoint = route->CurrentWaypoint()) {
            view.nextWaypoint = waypoint->GetTransform().GetPosition();
        }
    }
    LookAtSoldiers(scene, unreachable, view);
    LookAtEnemies(scene, view);
    return view;
}

// Menus are drawn over the play, so the last pressable button found is on top.
void PilotEyes::LookAtMenus(const Platform::Scene& scene, PilotView& view) {
    scene.FindAll(_buttons);
    for (const Platform::UIButton* button : _buttons) {
        const auto* rect = button->GetSceneObject().GetComponent<Platform::RectTransform>();
        // A button without a RectTransform gives no point to tap, so it is passed over.
        if (button->CanTakePress() && rect) {
            view.button = rect->ScreenRect().Center();
        }
    }
}

void PilotEyes::LookAtSoldiers(const Platform::Scene& scene,
                               std::span<const Platform::Vec3> unreachable, PilotView& view) {
    scene.FindAll(_soldiers);
    float nearest = std::numeric_limits<float>::max();
    for (const Skyhoist::SquadMember* soldier : _soldiers) {
        if (!IsWaiting(*soldier)) {
            if (soldier->IsOnLadder() && !soldier->IsDefeated()) {
                // The last soldier found aboard sets the reach; with nobody aboard it stays 0.
                view.shootingReach = soldier->DetectEnemyRadius();
                ++view.aboard;
            }
            continue;
        }
        const Platform::Vec3 at = soldier->GetTransform().GetPosition();
        // Matched by place, not by soldier: with (2, 0, 0) given up, one at x = 2.3 is passed over
        // and one at x = 2.5 is not.
        const bool givenUp = std::ranges::any_of(
            unreachable, [&](Platform::Vec3 place) { return FlatDistance(place, at) < 0.5f; });
        const float distance = FlatDistance(at, view.helicopter);
        // The count lets AutoPilot::Decide see that only given-up soldiers remain and clear its
        // list to try them again.
        view.givenUpSoldiers += givenUp ? 1 : 0;
        if (!givenUp && distance < nearest) {
            nearest = distance;
            view.waitingSoldier = at;
        }
    }
}

void PilotEyes::LookAtEnemies(const Platform::Scene& scene, PilotView& view) {
    scene.FindAll(_enemies);
    float nearest = std::numeric_limits<float>::max();
    for (const Skyhoist::EnemyUnit* enemy : _enemies) {
        if (enemy->IsDefeated() || !enemy->GetSceneObject().IsActiveInHierarchy()) {
            continue;
        }
        // One turret standing is enough; later enemies cannot unset the flag.
        view.gunsOnHelicopter |=
            enemy->GetSceneObject().GetComponent<Skyhoist::EnemyTurret>() != nullptr;
        // AutoPilot::FightRange compares this sum between looks: a drop means an enemy was hurt or
        // has left the count.
        view.enemyHealth += enemy->CurrentHealth();
        const Platform::Vec3 at = enemy->GetTransform().GetPosition();
        if (const float distance = FlatDistance(at, view.helicopter); distance < nearest) {
            nearest = distance;
            view.enemy = at;
        }
    }
}

}  // namespace Runner
