/*
 * Checks how JSON files become templates and how templates become live scene objects. Each test
 * writes files into a temporary asset folder, loads one through a TemplateLibrary rooted there,
 * and usually instantiates it and follows paths into the copy. The cases build on each other:
 * plain fields and links, object settings, templates placed in templates, overrides, variants,
 * then caching and failed loads. Links are compared by address, so one that led to the wrong copy
 * would fail even where the names match.
 */
#include "platform/data/TemplateLibrary.h"
#include "platform/scene/Layers.h"
#include "platform/scene/ObjectTemplate.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using Platform::SceneObject;
using Platform::TemplateLibrary;
using Platform::Transform;
using Platform::Vec2;
using Platform::Vec3;
using ::testing::ElementsAre;
using Testing::TestBeacon;
using Testing::TestProbe;
using Testing::TestTether;

// Member order matters: library is constructed from assets.Root(), so assets has to be declared
// before it. Files may be written after the library exists, as the tests do, provided they are
// there before the Load that needs them.
class TemplateLibraryTest : public Testing::SceneTest {
protected:
    SceneObject& Copy(const char* file) { return scene.Instantiate(*library.Load(file)); }

    // Finds an object by its slash-separated path below root, which is not itself part of the
    // path. A missing path throws, which fails the test with the path in the message; an ASSERT
    // macro cannot be used here because the function returns a value.
    static SceneObject& At(SceneObject& root, const char* path) {
        Transform* found = root.GetTransform().Find(path);
        if (!found) {
            throw std::runtime_error{std::string{"no "} + path};
        }
        return found->GetSceneObject();
    }

    Testing::TempAssets assets;
    TemplateLibrary library{assets.Root()};
};

TEST_F(TemplateLibraryTest, EveryFieldKindLoadsAndLinksIntoEachCopy) {
    assets.Write("bullet.json", R"({"components": [{"type": "TestBeacon"}]})");
    // Covers each kind of value a field can take, including links to objects declared further down
    // in the same file, so links can only be resolved once the children are known.
    assets.Write("level.json", R"({
        "name": "Level",
        "components": [{
            "type": "TestProbe", "armed": true, "count": 7, "speed": 4.5, "label": "gun",
            "size": [3, 4], "offset": [1, 2, 3],
            "target": {"object": "Route/Waypoint 0"}, "anchor": {"object": "Route"},
            "beacon": {"object": "Route/Waypoint 0"}, "spawn": {"template": "bullet.json"},
            "beacons": [{"object": "Route/Waypoint 0"}, null, {"object": "Strobe"}],
            "weights": [0, 0.25, 1], "mask": ["Default", "Water", "UI"]
        }],
        "children": [
            {"name": "Route", "children": [
                {"name": "Waypoint 0", "components": [{"type": "TestBeacon", "channel": 4}]}]},
            {"name": "Strobe", "components": [{"type": "TestStrobe"}]},
            {"name": "Plain", "components": [{"type": "TestProbe"}]}
        ]
    })");
    // Both copies are made before either is checked, so a link that pointed into the template or
    // into the other copy would fail the address comparisons below.
    SceneObject& first = Copy("level.json");
    SceneObject& second = Copy("level.json");
    for (SceneObject* copy : {&first, &second}) {
        const TestProbe& probe = *copy->GetComponent<TestProbe>();
        SceneObject& waypoint = At(*copy, "Route/Waypoint 0");
        EXPECT_TRUE(probe.armed);
        EXPECT_EQ(probe.count, 7);
        EXPECT_FLOAT_EQ(probe.speed, 4.5f);
        EXPECT_EQ(probe.label, "gun");
        EXPECT_EQ(probe.size, Vec2(3, 4));
        EXPECT_EQ(probe.offset, Vec3(1, 2, 3));
        // The same kind of JSON link yields what the field asks for: target gets the object,
        // anchor its Transform, and beacon its TestBeacon component.
        EXPECT_EQ(probe.target.Get(), &waypoint);
        EXPECT_EQ(probe.anchor.Get(), &At(*copy, "Route").GetTransform());
        EXPECT_EQ(probe.beacon.Get(), waypoint.GetComponent<TestBeacon>());
        EXPECT_EQ(waypoint.GetComponent<TestBeacon>()->channel, 4);
        // A template field holds the library's own shared template, not an instantiated object, so
        // it equals the pointer a direct Load returns.
        EXPECT_EQ(probe.spawn, library.Load("bullet.json"));
        ASSERT_EQ(probe.beacons.size(), 3u);
        EXPECT_EQ(probe.beacons[0].Get(), waypoint.GetComponent<TestBeacon>());
        // A null entry keeps its place in the list, so the link after it stays at index 2.
        EXPECT_EQ(probe.beacons[1].Get(), nullptr);
        // Strobe lists only a TestStrobe, so the link is compared with what a lookup by TestBeacon
        // finds on that object.
        EXPECT_EQ(probe.beacons[2].Get(), At(*copy, "Strobe").GetComponent<TestBeacon>());
        EXPECT_THAT(probe.weights, ElementsAre(0.0f, 0.25f, 1.0f));
        // The three layer names set bits 0, 4 and 5 of the mask.
        EXPECT_EQ(probe.mask.bits, 0b110001u);
    }
    EXPECT_EQ(library.Load("bullet.json")->Root().name, "bullet") << "named after the file";

    // Fields the file leaves out are not in the recipe: the copy keeps the class defaults.
    const auto& plain = library.Load("level.json")->Root().children[2];
    EXPECT_TRUE(plain.components[0].values.empty());
    const TestProbe& defaults = *At(first, "Plain").GetComponent<TestProbe>();
    EXPECT_EQ(defaults.count, 3);
    EXPECT_EQ(defaults.label, "probe");
    EXPECT_EQ(defaults.size, Vec2(1, 2));
}

TEST_F(TemplateLibraryTest, ObjectsTakeTheirNameTagLayerActivityAndPose) {
    Testing::TempAssets withLayers;
    // The keys are layer numbers and the values their names, so "Test Ladder" becomes layer 20.
    // This needs its own asset folder and library, and the file is written before that library is
    // built.
    withLayers.Write("layers.json", R"({"20": "Test Ladder", "21": "Test Rungs"})");
    withLayers.Write("levels/rope.json", R"({
        "tag": "Rope", "layer": "Test Ladder", "position": [0, -2, 0], "scale": [1, 3, 1],
        "children": [
            {"name": "Rung", "active": false, "layer": "Test Rungs", "rotation": [0, 90, 0]},
            {"name": "Tilted", "rotation": [30, 45, 60]}
        ]
    })");
    TemplateLibrary layered{withLayers.Root()};
    SceneObject& rope = scene.Instantiate(*layered.Load("levels/rope.json"));
    // With no "name" in the file, the root takes the file name without its folder or extension:
    // "levels/rope.json" gives "rope".
    EXPECT_EQ(rope.GetName(), "rope");
    EXPECT_EQ(rope.GetTag(), "Rope");
    EXPECT_EQ(rope.GetLayer(), 20);
    EXPECT_TRUE(rope.IsActiveSelf());
    EXPECT_EQ(rope.GetTransform().GetLocalPosition(), Vec3(0, -2, 0));
    EXPECT_EQ(rope.GetTransform().GetLocalScale(), Vec3(1, 3, 1));

    SceneObject& rung = At(rope, "Rung");
    // Rung leaves out its tag and gets the default, not the "Rope" of its parent.
    EXPECT_EQ(rung.GetTag(), "Untagged");
    EXPECT_EQ(rung.GetLayer(), Platform::Layers::NameToLayer("Test Rungs"));
    EXPECT_FALSE(rung.IsActiveSelf());
    EXPECT_NEAR(rung.GetTransform().Forward().x, 1.0f, 1e-5f) << "degrees, yaw about up";
    // Three different non-zero angles make a wrong axis order show up, and measuring the angle
    // between the rotations avoids comparing quaternion components, where q and -q mean the same
    // rotation.
    const Platform::Quat tilt = At(rope, "Tilted").GetTransform().GetLocalRotation();
    EXPECT_LT(Platform::Angle(tilt, Platform::EulerDegrees({30, 45, 60})), 1e-3f);
}

TEST_F(TemplateLibraryTest, PlacedTemplatesExpandWithTheirLinksInsideEachPlacement) {
    // An empty object path means the root of the file it is written in, so the gun links to its
    // own soldier whatever name the placement gives it.
    assets.Write("units/soldier.json", R"({
        "name": "Soldier", "components": [{"type": "TestBeacon"}],
        "children": [{"name": "Gun", "components": [{"type": "TestProbe", "speed": 1,
            "target": {"object": ""}, "beacon": {"object": ""}}]}]
    })");
    // Lead links into Second, a placement listed after it, so paths must be able to reach objects
    // that come from another file.
    assets.Write("squad.json", R"({
        "name": "Squad",
        "children": [
            {"name": "Lead", "components": [
                {"type": "TestBeacon"},
                {"type": "TestProbe", "target": {"object": "Second/Gun"},
                 "beacon": {"object": "Second"}}]},
            {"template": "units/soldier.json", "name": "First", "position": [1, 0, 0]},
            {"template": "units/soldier.json", "name": "Second", "tag": "Medic",
             "overrides": {"Gun": {"TestProbe": {"speed": 9, "anchor": {"object": "Lead"}}}},
             "children": [{"name": "Extra", "components": [{"type": "TestBeacon"}]}]}
        ]
    })");
    // Placing the squad inside a level adds a second layer of nesting: paths written in squad.json
    // must still count from Squad, not from Level.
    assets.Write("level.json", R"({"name": "Level", "children": [
        {"name": "Ground"}, {"template": "squad.json"}]})");

    SceneObject& level = Copy("level.json");
    SceneObject& squad = At(level, "Squad");
    for (const char* name : {"First", "Second"}) {
        SceneObject& soldier = At(squad, name);
        const TestProbe& gun = *At(soldier, "Gun").GetComponent<TestProbe>();
        EXPECT_EQ(gun.target.Get(), &soldier) << name;
        EXPECT_EQ(gun.beacon.Get(), soldier.GetComponent<TestBeacon>()) << name;
    }
    SceneObject& second = At(squad, "Second");
    EXPECT_EQ(At(squad, "First").GetTransform().GetLocalPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(second.GetTag(), "Medic");
    // Both soldiers come from one file, so First keeping speed 1 shows that the override on Second
    // did not change the shared template.
    EXPECT_FLOAT_EQ(At(squad, "First/Gun").GetComponent<TestProbe>()->speed, 1.0f);

    // Overrides merge field by field: speed and anchor change here, while the target and beacon
    // checked in the loop above keep the links from soldier.json.
    const TestProbe& overridden = *At(second, "Gun").GetComponent<TestProbe>();
    EXPECT_FLOAT_EQ(overridden.speed, 9.0f);
    EXPECT_EQ(overridden.anchor.Get(), &At(squad, "Lead").GetTransform())
        << "an override's path counts from the file it is written in";
    // Children added by a placement follow the template's own, so Gun is at index 0 and Extra at
    // index 1.
    ASSERT_EQ(second.GetTransform().ChildCount(), 2);
    EXPECT_EQ(second.GetTransform().GetChild(1).GetSceneObject().GetName(), "Extra");

    const TestProbe& lead = *At(squad, "Lead").GetComponent<TestProbe>();
    EXPECT_EQ(lead.target.Get(), &At(second, "Gun"));
    EXPECT_EQ(lead.beacon.Get(), second.GetComponent<TestBeacon>());
}

TEST_F(TemplateLibraryTest, OverridesMaySetWhatAPlacedTemplateRequires) {
    // TestTether is given no anchor here, which makes the file invalid alone. The check for
    // required fields therefore has to wait until a placement's overrides have been applied.
    assets.Write("rope.json", R"({"name": "Rope",
        "children": [{"name": "End", "components": [{"type": "TestTether"}]}]})");
    // The empty path is written in ladder.json, so it means Ladder, not Rope, and the anchor
    // resolves to Ladder's TestBeacon.
    assets.Write("ladder.json", R"({"name": "Ladder", "components": [{"type": "TestBeacon"}],
        "children": [{"template": "rope.json",
            "overrides": {"End": {"TestTether": {"anchor": {"object": ""}}}}}]})");
    SceneObject& ladder = Copy("ladder.json");
    EXPECT_EQ(At(ladder, "Rope/End").GetComponent<TestTether>()->anchor.Get(),
              ladder.GetComponent<TestBeacon>());
    EXPECT_THROW(library.Load("rope.json"), Platform::DataError) << "unusable on its own";
}

// An enemy made on a shared body puts the body's hit box on its own layer and hides a
// part it does not use, from the placement.
TEST_F(TemplateLibraryTest, OverridesMaySetAnInnerObjectsOwnSettings) {
    assets.Write("body.json", R"({"name": "Body", "children": [
        {"name": "Chest", "children": [{"name": "Hitbox", "components": [{"type": "TestBeacon"}]}]},
        {"name": "Spare"}]})");
    // Within an override, an object's own settings stand directly beside where component types
    // would go, and the key may be a path several levels deep.
    assets.Write("enemy.json", R"({"name": "Enemy", "children": [{"template": "body.json",
        "overrides": {"Chest/Hitbox": {"layer": "Water", "tag": "Hit", "position": [0, 1, 0]},
                      "Spare": {"active": false}}}]})");
    SceneObject& enemy = Copy("enemy.json");
    SceneObject& hitbox = At(enemy, "Body/Chest/Hitbox");
    EXPECT_EQ(hitbox.GetLayer(), Platform::Layers::NameToLayer("Water"));
    EXPECT_EQ(hitbox.GetTag(), "Hit");
    EXPECT_EQ(hitbox.GetTransform().GetLocalPosition(), Vec3(0, 1, 0));
    EXPECT_FALSE(At(enemy, "Body/Spare").IsActiveSelf());
    EXPECT_EQ(At(Copy("body.json"), "Chest/Hitbox").GetLayer(), 0) << "the body keeps its own";
}

// A variant is a file whose root places another template with some fields
// changed: a spawner copies it like any template, and the original is untouched.
TEST_F(TemplateLibraryTest, AVariantPlacesAnotherTemplateAtItsRootWithOverrides) {
    assets.Write("units/soldier.json", R"({
        "name": "Soldier", "components": [{"type": "TestProbe", "speed": 1,
            "target": {"object": "Gun"}}],
        "children": [{"name": "Gun", "components": [{"type": "TestBeacon"}]}]
    })");
    // The template path is found beside veteran.json in units, not from the asset root. The empty
    // override key addresses the placed template's own root.
    assets.Write("units/veteran.json", R"({"template": "soldier.json", "name": "Veteran",
        "tag": "Elite", "overrides": {"": {"TestProbe": {"speed": 4}}},
        "children": [{"name": "Medal"}]})");
    assets.Write("units/recruit.json", R"({"template": "soldier.json"})");

    SceneObject& veteran = Copy("units/veteran.json");
    EXPECT_EQ(veteran.GetName(), "Veteran");
    EXPECT_EQ(veteran.GetTag(), "Elite");
    const TestProbe& probe = *veteran.GetComponent<TestProbe>();
    EXPECT_FLOAT_EQ(probe.speed, 4.0f);
    EXPECT_EQ(probe.target.Get(), &At(veteran, "Gun")) << "links stay inside the copy";
    EXPECT_NE(veteran.GetTransform().Find("Medal"), nullptr);
    EXPECT_FLOAT_EQ(Copy("units/soldier.json").GetComponent<TestProbe>()->speed, 1.0f);
    // A variant without a name takes its own file's name rather than "Soldier", whereas a nameless
    // placement among children keeps the template's name, as Squad does in the level above.
    EXPECT_EQ(Copy("units/recruit.json").GetName(), "recruit") << "named after its file";
}

TEST_F(TemplateLibraryTest, AVariantOfItselfIsRefused) {
    // Following the reference would never end, so the library has to notice that the file is
    // already being loaded.
    assets.Write("loop.json", R"({"template": "loop.json"})");
    EXPECT_THROW(library.Load("loop.json"), Platform::DataError);
}

TEST_F(TemplateLibraryTest, EachFileIsReadOnce) {
    assets.Write("unit.json", R"({"components": [{"type": "TestBeacon"}]})");
    assets.Write("level.json", R"({"children": [{"template": "unit.json"},
        {"name": "Spawner", "components": [{"type": "TestProbe",
            "spawn": {"template": "./unit.json"}}]}]})");
    const Platform::TemplatePtr level = library.Load("level.json");
    // With both files gone, the loads below can succeed only from what the library already holds.
    std::filesystem::remove(assets.Root() / "unit.json");
    std::filesystem::remove(assets.Root() / "level.json");

    EXPECT_EQ(library.Load("level.json"), level);
    // Different spellings of a path must lead to one entry; "sub" need not exist, because this
    // test never creates it.
    EXPECT_EQ(library.Load("sub/../level.json"), level);
    EXPECT_EQ(library.Load(assets.Root() / "level.json"), level);
    // Walks the recipe to Spawner, its TestProbe and that component's single value, spawn.
    // "./unit.json" must give the same template as "unit.json".
    const auto& spawner = level->Root().children[1].components[0].values[0].second;
    EXPECT_EQ(std::get<Platform::TemplatePtr>(spawner.value), library.Load("unit.json"));
}

TEST_F(TemplateLibraryTest, AFailedLoadLeavesNothingBehind) {
    // A string where channel needs a number makes the inner file fail, and level.json fails with
    // it.
    assets.Write("unit.json", R"({"components": [{"type": "TestBeacon", "channel": "x"}]})");
    assets.Write("level.json", R"({"children": [{"template": "unit.json"}]})");
    EXPECT_THROW(library.Load("level.json"), Platform::DataError);

    // Only the inner file is corrected and the same library is asked again, so an entry left over
    // for either file would spoil this load.
    assets.Write("unit.json", R"({"components": [{"type": "TestBeacon", "channel": 5}]})");
    SceneObject& level = Copy("level.json");
    EXPECT_EQ(At(level, "unit").GetComponent<TestBeacon>()->channel, 5);
}

}  // namespace
