#pragma once

// The fixed files the loader's fuzz harness keeps beside each fuzzed level: a layer
// table with the game's layers, small templates a level may place or name (a unit, a
// squad, a bullet, a ladder rung) and two pictures (one that reads, one too large).

#include <string_view>

namespace Testing {

inline constexpr std::string_view FuzzLayersFile = R"({
  "8": "Helicopter", "9": "Defeated", "10": "Ladder", "11": "Ragdoll", "12": "Squad",
  "13": "Enemy", "14": "Soldier", "30": "FuzzLadder", "31": "FuzzRungs",
  "ignoreCollisions": [["Ragdoll", "Ladder"], ["Ragdoll", "Helicopter"]]
})";

inline constexpr std::string_view FuzzUnitFile = R"({
  "name": "Unit", "tag": "Soldier", "layer": "FuzzLadder",
  "components": [{"type": "FuzzBeacon", "channel": 2}],
  "children": [{"name": "Gun", "position": [0, 1, 0], "components": [
    {"type": "FuzzProbe", "target": {"object": ""}, "beacon": {"object": ""},
     "beacons": [{"object": ""}, null], "count": 1},
    {"type": "FuzzTether", "anchor": {"object": ""}}]}]
})";

inline constexpr std::string_view FuzzSquadFile = R"({
  "name": "Squad", "components": [{"type": "FuzzBeacon"}],
  "children": [
    {"template": "unit.json", "name": "First"},
    {"template": "unit.json", "name": "Second",
     "overrides": {"Gun": {"FuzzProbe": {"speed": 3, "anchor": {"object": "First"}}}}},
    {"name": "Spawner", "components": [{"type": "FuzzProbe",
      "spawn": {"template": "unit.json"}, "target": {"object": "Second/Gun"}}]}]
})";

// What the turret, the human enemy and the soldier fire.
inline constexpr std::string_view FuzzBulletFile = R"({
  "name": "Bullet", "components": [
    {"type": "Bullet", "_bulletDamage": 5},
    {"type": "SphereCollider", "_isTrigger": true, "_radius": 0.1},
    {"type": "LineShape", "start": [0, 0, -0.3], "end": [0, 0, 0]}]
})";

// What a ladder builds its rungs from.
inline constexpr std::string_view FuzzRungFile = R"({
  "name": "Rung", "layer": "Ladder", "tag": "Ladder_Part", "components": [
    {"type": "RigidBody", "_mass": 1, "_drag": 0.8, "_angularDrag": 0.9},
    {"type": "BoxCollider", "_size": [1, 0.08, 0.08]},
    {"type": "HingeJoint", "_anchor": [0, 0.4, 0], "_axis": [1, 0, 0]}]
})";

// A 2 x 2 RGBA PNG.
inline constexpr char FuzzSpriteBytes[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
    "\x00\x02\x08\x06\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x14\x49\x44\x41\x54\x78\xda\x63"
    "\xf8\x0f\x02\x0c\x0c\x0d\x0c\x0c\xff\x81\x10\x88\x00\x5d\xb9\x08\x79\x34\xaa\x54\x6b\x00"
    "\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
inline constexpr std::string_view FuzzSpriteFile{FuzzSpriteBytes, sizeof FuzzSpriteBytes - 1};

// The header of a 5000 x 5000 PNG and no pixels: past the largest picture a sprite may be.
inline constexpr char FuzzHugeSpriteBytes[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x13\x88\x00\x00"
    "\x13\x88\x08\x06\x00\x00\x00\x5d\x98\x87\xcb\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60"
    "\x82";
inline constexpr std::string_view FuzzHugeSpriteFile{FuzzHugeSpriteBytes,
                                                     sizeof FuzzHugeSpriteBytes - 1};

}  // namespace Testing
