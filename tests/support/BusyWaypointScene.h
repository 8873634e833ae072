#pragma once

#include "enemies/EnemyHuman.h"
#include "enemies/EnemyTitan.h"
#include "enemies/EnemyTurret.h"
#include "helicopter/Helicopter.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"
#include "platform/view/Camera.h"
#include "squad/Bullet.h"
#include "squad/SquadMember.h"
#include "tests/support/ZigZagDrag.h"
#include "tests/support/ZigZagFlight.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The busiest waypoint a level holds: the shipped helicopter flying a zig-zag through its
// player input, its ladder long enough for its soldiers, the shipped soldiers it picked up
// hanging from it and firing, and shipped enemies in reach shooting back: by default 20
// soldiers against 20 human enemies; a mix may add gun turrets and a titan reaching for
// the helicopter. The benchmarks and the allocation tests share it. No gtest here: the
// benchmarks build it too.
namespace Testing {

// Who meets at the busy waypoint: by default 20 soldiers against 20 human enemies.
struct BusyWaypointMix {
    int soldiers = 20;
    int humans = 20;
    int turrets = 0;
    bool titan = false;
};

class BusyWaypointScene {
public:
    static constexpr int Soldiers = 20;
    static constexpr int Enemies = 20;
    static constexpr float FrameSeconds = 1.0f / 60.0f;
    static constexpr int DefeatedLayer = 9;

    using Mix = BusyWaypointMix;

    explicit BusyWaypointScene(const std::string& assets, Mix who = {})
        : mix(who), _library(assets) {
        engine.SetScreenSize(ZigZagDrag::Screen);
        // Enemies fire only while the main camera sees them.
        Platform::SceneObject& camera = scene.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0.0f, 18.0f, -30.0f});
        camera.AddComponent<Platform::Camera>().SetFieldOfView(90.0f);

        // High enough that the lowest rung clears the ground.
        Platform::SceneObject& heli =
            scene.Instantiate(*WithLongLadder(_library.Load("helicopter/Helicopter.json")),
                              {0.0f, 25.0f, 0.0f}, Platform::Quat{1.0f, 0.0f, 0.0f, 0.0f});
        helicopter = heli.GetComponent<Skyhoist::Helicopter>();
        helicopterBody = &Required(
            Required(heli.GetTransform(), "Body").GetComponent<Platform::RigidBody>(), "body");
        _bodyStart = helicopterBody->GetTransform().GetPosition();
        PlaceSoldiers();
        for (int frame = 0; frame < 600 && SoldiersHanging() < Soldiers; ++frame) {
            engine.RunFrame(FrameSeconds);  // picked up, jumped, gripped
        }
        engine.SetInputSource(&_drag);
        _flight = ZigZagFlight{helicopterBody->GetTransform().GetPosition()};
        PlaceEnemies();
        PlaceTurretsAndTitan();
        for (int frame = 0; frame < 180; ++frame) {
            engine.RunFrame(FrameSeconds);  // the ladder swings, both sides have fired
        }
    }
    BusyWaypointScene(const BusyWaypointScene&) = delete;
    BusyWaypointScene& operator=(const BusyWaypointScene&) = delete;

    void RunFrame() { engine.RunFrame(FrameSeconds); }

    // The physics part of one frame alone: as many fixed steps as a frame buys, each the
    // world's syncing, step, joint closing and write-back, with the helicopter's body moved
    // along the zig-zag as its input would move it. No component runs.
    void RunPhysicsStepsOfAFrame() {
        const float step = engine.Settings().fixedDeltaTime;
        Platform::PhysicsWorld& physics = scene.GetPhysics();
        for (float owed = FrameSeconds; owed > 0.5f * step; owed -= step) {
            physics.OnPhysicsStepBegin();
            helicopterBody->MovePosition(_flight.Advance(step));
            physics.OnPhysicsSimulate(step);
        }
    }

    int SoldiersHanging() const {
        int hanging = 0;
        for (const Skyhoist::SquadMember* soldier : soldiers) {
            hanging += soldier->IsOnLadder() && !soldier->IsDefeated() ? 1 : 0;
        }
        return hanging;
    }

    int EnemiesStanding() const {
        int standing = 0;
        for (const Skyhoist::EnemyHuman* enemy : enemies) {
            standing += enemy->IsDefeated() ? 0 : 1;
        }
        return standing;
    }

    // Turrets and the titan still up.
    int GuardsStanding() const {
        int standing = 0;
        for (const Skyhoist::EnemyUnit* guard : guards) {
            standing += guard->IsDefeated() ? 0 : 1;
        }
        return standing;
    }

    // Bullets shown and on their way; each shooter's one bullet is hidden between shots.
    // The soldiers' fly at the top of the scene, the enemies' beside the enemies.
    int SoldierShotsInFlight() const { return ShotsAmong(scene.Roots()); }
    int EnemyShotsInFlight() const { return ShotsAmong(_enemyGroup->Children()); }

    Platform::Engine engine;
    Platform::Scene& scene = engine.GetScene();
    Skyhoist::Helicopter* helicopter = nullptr;
    Platform::RigidBody* helicopterBody = nullptr;
    std::vector<Skyhoist::SquadMember*> soldiers;
    std::vector<Skyhoist::EnemyHuman*> enemies;
    std::vector<Skyhoist::EnemyUnit*> guards;  // the turrets, then the titan
    const Mix mix;

private:
    static constexpr float RungSpacing = 0.8f;
    // An enemy's shot takes about a second and it waits two before the next.
    static constexpr int ArrivalFrames = 9;

    template <class T>
    static T& Required(T* found, std::string_view what) {
        if (!found) {
            throw std::logic_error("busy waypoint: no " + std::string{what});
        }
        return *found;
    }
    static Platform::SceneObject& Required(Platform::Transform& root, const char* path) {
        return Required(root.Find(path), path).GetSceneObject();
    }

    // Sets one authored field on the first of the root's components that has it.
    static void SetRootField(Platform::TemplateNode& root, std::string_view field,
                             Platform::FieldValue value) {
        for (Platform::ComponentRecipe& recipe : root.components) {
            const Platform::FieldInfo* info = recipe.type->FindField(field);
            if (!info) {
                continue;
            }
            for (auto& [authored, authoredValue] : recipe.values) {
                if (authored == info) {
                    authoredValue = value;
                    return;
                }
            }
            recipe.values.emplace_back(info, std::move(value));
            return;
        }
        throw std::logic_error("busy waypoint: no component has " + std::string{field});
    }

    // A copy of a template with authored fields of its root set anew.
    static Platform::TemplatePtr Changed(
        const Platform::TemplatePtr& original,
        const std::vector<std::pair<std::string_view, Platform::FieldValue>>& fields) {
        Platform::TemplateNode root = original->Root();
        for (const auto& [field, value] : fields) {
            SetRootField(root, field, value);
        }
        return std::make_shared<const Platform::ObjectTemplate>(original->Name(), std::move(root));
    }

    // Soldiers take every other rung from the first, so 20 of them need 40 below the root.
    Platform::TemplatePtr WithLongLadder(const Platform::TemplatePtr& helicopterTemplate) const {
        return Changed(helicopterTemplate, {{"_ladderPartAmount", {2 * mix.soldiers + 1}}});
    }

    // Waiting in a ring under the helicopter, all within its search of the top rung.
    void PlaceSoldiers() {
        const Platform::TemplatePtr soldier = _library.Load("squad/Soldier.json");
        for (int i = 0; i < mix.soldiers; ++i) {
            const float angle =
                6.2831853f * static_cast<float>(i) / static_cast<float>(mix.soldiers);
            const Platform::Vec3 at =
                _bodyStart + Platform::Vec3{4.0f * std::cos(angle), -4.0f, 4.0f * std::sin(angle)};
            Platform::SceneObject& copy =
                scene.Instantiate(*soldier, at, Platform::Quat{1.0f, 0.0f, 0.0f, 0.0f});
            soldiers.push_back(copy.GetComponent<Skyhoist::SquadMember>());
        }
    }

    // In two files in front of the ladder, each at the height of a soldier's rung. They
    // outlive the measure, and their shots fly and hit-test on a layer no soldier is on,
    // so no soldier falls either. They arrive a few frames apart, so their shots, which
    // keep the same rhythm, spread over it rather than all flying at once.
    void PlaceEnemies() {
        const Platform::TemplatePtr enemy =
            Changed(_library.Load("enemies/EnemyHuman.json"),
                    {{"_maxHealth", {1e6f}},
                     {"_currentHealth", {1e6f}},
                     {"_bulletCollidableLayer", {Platform::LayerBits::Of(DefeatedLayer)}}});
        _enemyGroup = &scene.CreateObject("Enemies").GetTransform();
        for (int i = 0; i < mix.humans; ++i) {
            const float rungDepth = RungSpacing * static_cast<float>(1 + 2 * i);
            const Platform::Vec3 at{i % 2 == 0 ? -4.0f : 4.0f, _bodyStart.y - rungDepth - 2.0f,
                                    8.0f};
            Platform::SceneObject& copy =
                scene.Instantiate(*enemy, at, Platform::Quat{0.0f, 0.0f, 1.0f, 0.0f}, _enemyGroup);
            enemies.push_back(copy.GetComponent<Skyhoist::EnemyHuman>());
            for (int frame = 0; frame < ArrivalFrames; ++frame) {
                engine.RunFrame(FrameSeconds);
            }
        }
    }

    // On the ground ahead, where the camera sees them: turrets in a row firing at the
    // helicopter, the titan behind them reaching for it. Their shots fly and hit-test on a
    // layer nothing is on, and they outlive the measure, so the ladder keeps its soldiers.
    void PlaceTurretsAndTitan() {
        const std::vector<std::pair<std::string_view, Platform::FieldValue>> sturdy = {
            {"_maxHealth", {1e6f}}, {"_currentHealth", {1e6f}}};
        const Platform::Quat facingTheLadder{0.0f, 0.0f, 1.0f, 0.0f};
        if (mix.turrets > 0) {
            auto fields = sturdy;
            fields.emplace_back("_bulletCollidableLayer",
                                Platform::FieldValue{Platform::LayerBits::Of(DefeatedLayer)});
            const Platform::TemplatePtr turret =
                Changed(_library.Load("enemies/EnemyTurret.json"), fields);
            for (int i = 0; i < mix.turrets; ++i) {
                const float across =
                    static_cast<float>(i) - 0.5f * static_cast<float>(mix.turrets - 1);
                Platform::SceneObject& copy = scene.Instantiate(
                    *turret, {3.0f * across, 0.0f, 12.0f}, facingTheLadder, _enemyGroup);
                guards.push_back(copy.GetComponent<Skyhoist::EnemyTurret>());
                for (int frame = 0; frame < ArrivalFrames; ++frame) {
                    engine.RunFrame(FrameSeconds);
                }
            }
        }
        if (mix.titan) {
            const Platform::TemplatePtr titan =
                Changed(_library.Load("enemies/EnemyTitan.json"), sturdy);
            Platform::SceneObject& copy =
                scene.Instantiate(*titan, {0.0f, 0.0f, 16.0f}, facingTheLadder, _enemyGroup);
            guards.push_back(copy.GetComponent<Skyhoist::EnemyTitan>());
        }
    }

    static int ShotsAmong(const std::vector<Platform::Transform*>& objects) {
        int flying = 0;
        for (const Platform::Transform* object : objects) {
            const Platform::SceneObject& shot = object->GetSceneObject();
            flying += shot.IsActiveInHierarchy() && shot.GetComponent<Skyhoist::Bullet>() ? 1 : 0;
        }
        return flying;
    }

    Platform::TemplateLibrary _library;
    Platform::Transform* _enemyGroup = nullptr;
    Platform::Vec3 _bodyStart{0.0f};  // where the helicopter's body was copied to
    ZigZagDrag _drag{FrameSeconds};
    ZigZagFlight _flight{Platform::Vec3{0.0f}};
};

}  // namespace Testing
