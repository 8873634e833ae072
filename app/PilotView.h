#pragma once

#include "platform/maths/Maths.h"

#include <optional>
#include <span>
#include <vector>

namespace Platform {
class Scene;
class UIButton;
}  // namespace Platform

namespace Skyhoist {
class EnemyUnit;
class SquadMember;
}  // namespace Skyhoist

namespace Runner {

// What a player sees on the screen, read from the scene: the menu button on
// offer, the helicopter, the soldiers still waving on the ground and the
// enemies still fighting. The pilot decides from this alone and acts only
// through the pointer.
struct PilotView {
    // The centre of the topmost button that would take a press, in screen pixels.
    std::optional<Platform::Vec2> button;
    bool inPlay = false;  // a level with a helicopter is on and no menu is up
    Platform::Vec3 helicopter{0.0f};
    // After a clear, until the helicopter has flown into the next waypoint.
    bool flyingToNextWaypoint = false;
    Platform::Vec3 nextWaypoint{0.0f};
    // The nearest soldier waiting to be picked up, of those the pilot has not
    // given up on.
    std::optional<Platform::Vec3> waitingSoldier;
    int givenUpSoldiers = 0;  // still waiting, but passed over
    int aboard = 0;           // soldiers on the ladder and still fighting
    // The nearest enemy still standing, and how far the soldiers aboard can shoot.
    std::optional<Platform::Vec3> enemy;
    float enemyHealth = 0.0f;  // of all the enemies still standing
    float shootingReach = 0.0f;
    bool gunsOnHelicopter = false;  // a turret still stands: it shoots at the helicopter
};

// Reads a PilotView out of a scene, reusing its buffers from look to look.
class PilotEyes {
public:
    // Soldiers standing at one of `unreachable` are passed over.
    PilotView Look(const Platform::Scene& scene, std::span<const Platform::Vec3> unreachable);

private:
    void LookAtMenus(const Platform::Scene& scene, PilotView& view);
    void LookAtSoldiers(const Platform::Scene& scene, std::span<const Platform::Vec3> unreachable,
                        PilotView& view);
    void LookAtEnemies(const Platform::Scene& scene, PilotView& view);

    std::vector<Platform::UIButton*> _buttons;
    std::vector<Skyhoist::SquadMember*> _soldiers;
    std::vector<Skyhoist::EnemyUnit*> _enemies;
};

}  // namespace Runner
