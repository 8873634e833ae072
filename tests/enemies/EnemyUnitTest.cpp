/*
 * Checks the behaviour enemies share: losing health, being defeated once, showing a health bar,
 * offering aim points and telling whether something is on screen. Enemies are not loaded from
 * shipped data but built in memory by MakeEnemy from a small setup, so a test states just what
 * differs from the defaults. The fixture places them in a scene and records each enemyDefeated
 * event from before the first one exists. Parameterised suites hold the number cases for hits,
 * bars and screen edges. The screen tests add a camera of known geometry, whose edges fall on
 * round world coordinates.
 */
#include "enemies/EnemyUnit.h"
#include "enemies/EnemyWithHealthBar.h"

#include "core/EventCollection.h"
#include "platform/maths/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/view/LineShape.h"
#include "tests/flow/FlowTestSupport.h"
#include "tests/flow/PayloadLog.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using FlowTesting::CaseName;
using Platform::FieldValue;
using Platform::NodeLink;
using Platform::SceneObject;
using Platform::TemplateNode;
using Platform::Transform;
using Platform::Vec3;
using Skyhoist::EnemyUnit;
using Skyhoist::EnemyWithHealthBar;
using Skyhoist::EventCollection;

// The name must be registered, since the result of the lookup is dereferenced at once.
const Platform::ComponentType& TypeOf(std::string_view name) {
    return *Platform::ComponentRegistry::Instance().Find(name);
}

// Describes an enemy for MakeEnemy. An unset isHuman leaves the field out of the template, so the
// component's own default applies and can be tested.
struct EnemySetup {
    const char* type = "EnemyUnit";
    float maxHealth = 100.0f;
    float currentHealth = 100.0f;
    std::optional<bool> isHuman = std::nullopt;
    int aimPoints = 1;
    // For a health-bar enemy: a bar "Health Bar" with its fill line "Fill", or no fill.
    bool withFill = true;
};

// "Enemy" with its aim points "Aim 0", "Aim 1", ... and, for a health-bar enemy, its bar.
Platform::TemplatePtr MakeEnemy(const EnemySetup& setup) {
    // Links name nodes by index, with the root as 0 and children following in the order they are
    // nested. With one aim point the nodes are root 0, "Aim 0" 1, "Health Bar" 2 and "Fill" 3, so
    // the aim points must be added before the bar.
    const Platform::ComponentType& type = TypeOf(setup.type);
    Platform::ComponentRecipe recipe{&type, {}};
    // Looks the field up on the chosen type, so a field set here has to be declared by that type.
    const auto set = [&](const char* field, FieldValue value) {
        recipe.values.push_back({type.FindField(field), std::move(value)});
    };
    set("_maxHealth", {setup.maxHealth});
    set("_currentHealth", {setup.currentHealth});
    if (setup.isHuman) {
        set("_isHuman", {*setup.isHuman});
    }
    TemplateNode root{.name = "Enemy"};
    std::vector<FieldValue> aims;
    for (int i = 0; i < setup.aimPoints; ++i) {
        root.children.push_back(TemplateNode{.name = "Aim " + std::to_string(i),
                                             .localPosition = {0.0f, static_cast<float>(i), 0.0f}});
        // The root is node 0, so aim point i is node 1 + i.
        aims.emplace_back().value = NodeLink{1 + i};
    }
    set("_aimablePosition", {std::move(aims)});
    // The type's own fields decide whether a bar is built, so any registered enemy with a health
    // bar gets one without being named here.
    if (type.FindField("_healthBar")) {
        // The bar comes after the root and the aim points, and its fill directly after it. Without
        // a fill the node is still built, but its link is -1, so the enemy does not know of it.
        const int bar = 1 + setup.aimPoints;
        TemplateNode fill{.name = "Fill"};
        const Platform::ComponentType& line = TypeOf("LineShape");
        // The start is authored away from 0 so that a test can see whether a hit moves it.
        fill.components.push_back({&line, {{line.FindField("start"), {Vec3{-0.5f, 0.0f, 0.0f}}}}});
        TemplateNode barNode{.name = "Health Bar"};
        barNode.children.push_back(std::move(fill));
        root.children.push_back(std::move(barNode));
        set("_healthBar", {NodeLink{bar}});
        set("_currentHealthBar", {NodeLink{setup.withFill ? bar + 1 : -1}});
    }
    // Moved in last, because `set` writes into this recipe up to here.
    root.components.push_back(std::move(recipe));
    return std::make_shared<const Platform::ObjectTemplate>("Enemy", std::move(root));
}

class EnemyUnitTest : public Testing::SceneTest {
protected:
    // Asks for the base class, which also finds enemies of a derived type. The scene owns the
    // enemy.
    EnemyUnit& Place(const EnemySetup& setup) {
        return *scene.Instantiate(*MakeEnemy(setup)).GetComponent<EnemyUnit>();
    }
    // Point and direction are fixed, as the tests here look at health and its effects, not at
    // where a hit lands.
    static void Hit(EnemyUnit& enemy, float damage) {
        enemy.TakeDamage(damage, Vec3{0.0f}, Vec3{0.0f, 0.0f, 1.0f});
    }

    // Being a member, it listens before a test places its enemy.
    FlowTesting::PayloadLog<EnemyUnit> defeats{EventCollection::enemyDefeated};
};

// A starting health, one hit and what must be left of it.
struct HitCase {
    const char* name;
    float health;
    float damage;
    float healthAfter;
    bool defeated;
};

class HitTest : public EnemyUnitTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, HealthAtOrBelowZeroDefeatsOnceAndPinsItToZero) {
    const HitCase& c = GetParam();
    EnemyUnit& enemy = Place({.currentHealth = c.health});
    Hit(enemy, c.damage);
    // A tolerance is needed because 1 - 0.999 is not exactly 0.001 in floats. That case also shows
    // that a tiny rest of health is not rounded down to a defeat.
    EXPECT_NEAR(enemy.CurrentHealth(), c.healthAfter, 1e-6f);
    EXPECT_EQ(enemy.IsDefeated(), c.defeated);
    // Comparing the whole list checks both that the event came once and that it carried this
    // enemy.
    EXPECT_EQ(defeats.payloads, (c.defeated ? std::vector<const EnemyUnit*>{&enemy}
                                            : std::vector<const EnemyUnit*>{}));
    if (c.defeated) {
        // The overkill case would leave 10 - 25 = -15, so the defeat has to set the health to zero
        // and not just mark the enemy.
        EXPECT_EQ(enemy.CurrentHealth(), 0.0f) << "exactly zero";
    }
}

INSTANTIATE_TEST_SUITE_P(Hits, HitTest,
                         ::testing::Values(HitCase{"ExactlyTheRest", 10.0f, 10.0f, 0.0f, true},
                                           HitCase{"LeavesAThousandth", 1.0f, 0.999f, 0.001f,
                                                   false},
                                           HitCase{"Overkill", 10.0f, 25.0f, 0.0f, true},
                                           HitCase{"Graze", 100.0f, 30.0f, 70.0f, false}),
                         CaseName{});

TEST_F(EnemyUnitTest, HitsOnADefeatedEnemyChangeNothing) {
    EnemyUnit& enemy = Place({.currentHealth = 10.0f});
    Hit(enemy, 25.0f);
    // Neither another hit nor a direct defeat may lower the health again or send a second event.
    Hit(enemy, 5.0f);
    enemy.DefeatNow();
    EXPECT_EQ(enemy.CurrentHealth(), 0.0f);
    EXPECT_TRUE(enemy.IsDefeated());
    EXPECT_EQ(defeats.payloads.size(), 1u);
}

// A kind of enemy that checks for its defeat again after the base hit, as a bigger
// enemy with its own defeat effect may.
class RecheckingEnemy : public EnemyWithHealthBar {
public:
    // The base call has already checked for defeat, so the second check meets an enemy with no
    // health left that may be defeated already.
    void TakeDamage(float damage, Vec3 hitPoint, Vec3 hitDirection) override {
        EnemyWithHealthBar::TakeDamage(damage, hitPoint, hitDirection);
        DefeatCheck();
    }
    // Declares the same fields as its base, which lets MakeEnemy find the bar's fields on this
    // type too.
    static void DeclareFields(Platform::FieldDeclarations<RecheckingEnemy>& fields) {
        DeclareHealthBarFields(fields);
    }
};

// Puts the type into the registry under this name; TypeOf would find nothing without it.
SKYHOIST_REGISTER_COMPONENT(RecheckingEnemy, "RecheckingEnemy");

TEST_F(EnemyUnitTest, ADefeatIsNewsOnceHoweverOftenItIsChecked) {
    EnemyUnit& enemy = Place({.type = "RecheckingEnemy", .currentHealth = 10.0f});
    Hit(enemy, 25.0f);
    // This hit is ignored by the base, but the override checks once more. The event must still
    // have been sent just once.
    Hit(enemy, 1.0f);
    EXPECT_EQ(enemy.CurrentHealth(), 0.0f);
    EXPECT_EQ(defeats.payloads, std::vector<const EnemyUnit*>{&enemy});
}

// Hits dealt in order to an enemy with 100 health, then the expected x of the fill's end and
// whether the bar still shows.
struct BarCase {
    const char* name;
    std::vector<float> hits;
    float barEnd;
    bool barShown;
};

class HealthBarTest : public EnemyUnitTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(HealthBarTest, TheFillEndsAtTheHealthFractionAndTheBarHidesWhenHealthIsGone) {
    const BarCase& c = GetParam();
    EnemyUnit& enemy = Place({.type = "EnemyWithHealthBar"});
    // Both references stay valid after the defeat, because the bar is switched off and not
    // destroyed.
    const Transform& bar = *enemy.GetTransform().Find("Health Bar");
    const auto& fill = *bar.Find("Fill")->GetSceneObject().GetComponent<Platform::LineShape>();
    for (float damage : c.hits) {
        Hit(enemy, damage);
    }
    // The end's x is health over maximum: one hit of 30 gives 70 / 100 = 0.7, while 30 and 80 give
    // -10 / 100 = -0.1. A hit after the defeat leaves it at 0, as it no longer reaches the bar.
    EXPECT_TRUE(Testing::VecNear(fill.End(), {c.barEnd, 0.0f, 0.0f}, 1e-6f));
    EXPECT_EQ(fill.Start(), Vec3(-0.5f, 0.0f, 0.0f)) << "the start stays as authored";
    EXPECT_EQ(bar.GetSceneObject().IsActiveSelf(), c.barShown);
}

// The fraction is taken before the defeat check pins health to 0, so overkill reads below 0.
INSTANTIATE_TEST_SUITE_P(Bars, HealthBarTest,
                         ::testing::Values(BarCase{"ThirtyOfAHundred", {30.0f}, 0.7f, true},
                                           BarCase{"EmptiedExactly", {30.0f, 70.0f}, 0.0f, false},
                                           BarCase{"Overkill", {30.0f, 80.0f}, -0.1f, false},
                                           BarCase{"HitAfterDefeat", {100.0f, 10.0f}, 0.0f, false}),
                         CaseName{});

TEST_F(EnemyUnitTest, ABarWithoutAFillIsNeitherMovedNorHidden) {
    EnemyUnit& enemy = Place({.type = "EnemyWithHealthBar", .withFill = false});
    Hit(enemy, 100.0f);
    EXPECT_TRUE(enemy.IsDefeated());
    // The missing fill link switches off the hiding as well, so the bar stays visible although the
    // enemy is defeated.
    EXPECT_TRUE(enemy.GetTransform().Find("Health Bar")->GetSceneObject().IsActiveSelf());
}

TEST_F(EnemyUnitTest, AimingPositionPicksAmongTheAuthoredPoints) {
    // A fixed seed makes the picks the same on every run.
    Platform::Random::Seed(3);
    const EnemyUnit& single = Place({.aimPoints = 1});
    const EnemyUnit& triple = Place({.aimPoints = 3});
    const EnemyUnit& none = Place({.aimPoints = 0});
    std::set<const Transform*> picked;
    // The set drops repeats, so after 60 reads it must hold the three points and nothing else;
    // with a single point there is no choice to make.
    for (int read = 0; read < 60; ++read) {
        EXPECT_EQ(single.AimingPosition(), single.GetTransform().Find("Aim 0"));
        picked.insert(triple.AimingPosition());
    }
    const Transform& root = triple.GetTransform();
    EXPECT_EQ(picked, (std::set<const Transform*>{root.Find("Aim 0"), root.Find("Aim 1"),
                                                  root.Find("Aim 2")}));
    // An enemy without aim points answers null, so callers have to allow for it.
    EXPECT_EQ(none.AimingPosition(), nullptr);
}

TEST_F(EnemyUnitTest, AimedFlagChangesOnlyThroughItsSetterAndHumanComesFromTheData) {
    EnemyUnit& human = Place({});
    const EnemyUnit& titan = Place({.isHuman = false});
    EXPECT_TRUE(human.IsHuman()) << "enemies are human unless authored otherwise";
    EXPECT_FALSE(titan.IsHuman());

    EXPECT_FALSE(human.IsBeingAimed());
    human.SetIsBeingAimed(true);
    // Deals the full 100 health, so the flag is read on a defeated enemy.
    Hit(human, 100.0f);
    EXPECT_TRUE(human.IsBeingAimed()) << "a defeat does not drop the aim";
    human.SetIsBeingAimed(false);
    EXPECT_FALSE(human.IsBeingAimed());
}

// A camera at (0, 0, -10) looking along +z with a 90 degree view on a 200 x 100 screen:
// the plane z = 0 shows x from -20 to 20 and y from -10 to 10.
class ScreenTest : public EnemyUnitTest {
protected:
    // The camera is left to the tests, because one of them starts without any.
    ScreenTest() { engine.SetScreenSize({200.0f, 100.0f}); }

    Platform::Camera& AddMainCamera() {
        SceneObject& object = scene.CreateObject("Main Camera");
        object.SetTag("MainCamera");
        // The plane z = 0 is 10 units ahead. Half of 90 degrees gives a half height of 10 * tan 45
        // = 10, and the 2 to 1 screen doubles that to a half width of 20.
        object.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        Platform::Camera& camera = object.AddComponent<Platform::Camera>();
        camera.SetFieldOfView(90.0f);
        return camera;
    }

    Transform& Target(Vec3 position) {
        Transform& target = scene.CreateObject("Target").GetTransform();
        target.SetPosition(position);
        return target;
    }

    // Placed before the constructor's body sets the screen size and before there is a camera, so
    // the enemy has to look both up when asked.
    EnemyUnit& enemy = Place({});
};

struct ScreenCase {
    const char* name;
    Vec3 point;
    bool inScreen;
};

class ScreenEdgeTest : public ScreenTest, public ::testing::WithParamInterface<ScreenCase> {};

// x = -20 lands on screen x 0 and is off, while -19.99 lands at about 0.05 and is on. The points
// behind the camera would project inside the screen by x and y alone, so it is the depth that
// rules them out.
TEST_P(ScreenEdgeTest, OnlyPointsStrictlyInsideAndInFrontCount) {
    AddMainCamera();
    EXPECT_EQ(enemy.IsInScreen(Target(GetParam().point)), GetParam().inScreen);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ScreenEdgeTest,
    ::testing::Values(ScreenCase{"Centre", {0.0f, 0.0f, 0.0f}, true},
                      ScreenCase{"LeftEdge", {-20.0f, 0.0f, 0.0f}, false},
                      ScreenCase{"InsideLeftEdge", {-19.99f, 0.0f, 0.0f}, true},
                      ScreenCase{"RightEdge", {20.0f, 0.0f, 0.0f}, false},
                      ScreenCase{"InsideRightEdge", {19.99f, 0.0f, 0.0f}, true},
                      ScreenCase{"BottomEdge", {0.0f, -10.0f, 0.0f}, false},
                      ScreenCase{"InsideBottomEdge", {0.0f, -9.99f, 0.0f}, true},
                      ScreenCase{"TopEdge", {0.0f, 10.0f, 0.0f}, false},
                      ScreenCase{"InsideTopEdge", {0.0f, 9.99f, 0.0f}, true},
                      ScreenCase{"BehindOnTheAxis", {0.0f, 0.0f, -20.0f}, false},
                      ScreenCase{"BehindOffTheAxis", {3.0f, -2.0f, -30.0f}, false},
                      ScreenCase{"OnTheCameraPlane", {1.0f, 1.0f, -10.0f}, false}),
    CaseName{});

// These are screen points with the depth in z, so no camera is added. A point counts when 0 < x <
// 200, 0 < y < 100 and z > 0, each bound excluded; a depth of 0.01 is already enough.
TEST_F(ScreenTest, ScreenPointsOnAnEdgeOrAtZeroDepthAreOff) {
    struct Case {
        Vec3 screen;
        bool inScreen;
    };
    const Case cases[] = {{{100.0f, 50.0f, 5.0f}, true},   {{0.0f, 50.0f, 5.0f}, false},
                          {{200.0f, 50.0f, 5.0f}, false},  {{100.0f, 0.0f, 5.0f}, false},
                          {{100.0f, 100.0f, 5.0f}, false}, {{100.0f, 50.0f, 0.0f}, false},
                          {{0.5f, 99.5f, 0.01f}, true},    {{100.0f, 50.0f, -5.0f}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(enemy.IsInScreen(c.screen), c.inScreen)
            << c.screen.x << ", " << c.screen.y << ", " << c.screen.z;
    }
}

TEST_F(ScreenTest, WithoutAMainCameraNothingIsOnScreenUntilOneAppears) {
    const Transform& centre = Target({0.0f, 0.0f, 0.0f});
    // A failed search must not be remembered, or the camera added next would never be noticed.
    EXPECT_FALSE(enemy.IsInScreen(centre));

    Platform::Camera& camera = AddMainCamera();
    EXPECT_TRUE(enemy.IsInScreen(centre));
    // Once found, the camera is kept: it no longer has to be the main one.
    camera.GetSceneObject().SetTag("Untagged");
    // With the tag gone a fresh search would find no main camera, so a true answer shows that the
    // first one was kept.
    EXPECT_TRUE(enemy.IsInScreen(centre));
    // Just the camera is kept, not its view: from z = 10 looking along +z, the centre lies 10
    // units behind it.
    camera.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    EXPECT_FALSE(enemy.IsInScreen(centre)) << "now behind that same camera";
}

}  // namespace
