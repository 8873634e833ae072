#pragma once

// Shared by the loader's fuzz target and the test that replays its corpus: a temporary
// assets folder with a few fixed templates that fuzzed data may place or refer to, and
// components with every kind of field to set.

#include "platform/animation/FloatCurve.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Testing {

class FuzzBeacon : public Platform::Component {
public:
    int channel = 0;

    static void DeclareFields(Platform::FieldDeclarations<FuzzBeacon>& fields) {
        fields.Add("channel", &FuzzBeacon::channel).Range(-5.0f, 5.0f);
    }
};

// Uses its links every frame and copies its template once, so bad links show up as
// crashes under the sanitizers.
class FuzzProbe : public Platform::Component {
public:
    bool armed = false;
    int count = 0;
    float speed = 1.0f;
    std::string label;
    Platform::Vec2 size{0.0f};
    Platform::Vec3 offset{0.0f};
    Platform::Ref<Platform::SceneObject> target;
    Platform::Ref<Platform::Transform> anchor;
    Platform::Ref<FuzzBeacon> beacon;
    Platform::TemplatePtr spawn;
    std::vector<Platform::Ref<FuzzBeacon>> beacons;
    std::vector<Platform::Vec3> points;
    Platform::FloatCurve curve;
    float sampled = 0.0f;

    static void DeclareFields(Platform::FieldDeclarations<FuzzProbe>& fields) {
        fields.Add("armed", &FuzzProbe::armed);
        fields.Add("count", &FuzzProbe::count);
        fields.Add("speed", &FuzzProbe::speed).Range(0.0f, 10.0f);
        fields.Add("label", &FuzzProbe::label);
        fields.Add("size", &FuzzProbe::size);
        fields.Add("offset", &FuzzProbe::offset);
        fields.Add("target", &FuzzProbe::target);
        fields.Add("anchor", &FuzzProbe::anchor);
        fields.Add("beacon", &FuzzProbe::beacon);
        fields.Add("spawn", &FuzzProbe::spawn);
        fields.Add("beacons", &FuzzProbe::beacons);
        fields.Add("points", &FuzzProbe::points);
        fields.Add("curve", &FuzzProbe::curve);
    }

protected:
    void OnUpdate() override {
        if (Platform::SceneObject* object = target.Get()) {
            object->GetTransform().SetLocalPosition(offset);
        }
        if (Platform::Transform* transform = anchor.Get()) {
            GetTransform().SetPosition(transform->GetPosition());
        }
        sampled = curve.Evaluate(sampled + speed);
        for (const auto& each : beacons) {
            if (FuzzBeacon* found = each.Get()) {
                found->channel += count;
            }
        }
        if (spawn && !_spawned) {
            _spawned = true;
            GetScene().Instantiate(*spawn, GetTransform());
        }
    }

private:
    bool _spawned = false;
};

// Its anchor is required, so a loaded copy always has one: it is used without a check.
class FuzzTether : public Platform::Component {
public:
    Platform::Ref<FuzzBeacon> anchor;

    static void DeclareFields(Platform::FieldDeclarations<FuzzTether>& fields) {
        fields.Add("anchor", &FuzzTether::anchor).Required();
    }

protected:
    void OnUpdate() override { anchor.Get()->channel += 1; }
};

inline constexpr std::string_view FuzzLayersFile = R"({"30": "FuzzLadder", "31": "FuzzRungs"})";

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

// Loads data as a level file next to the fixed templates; if it loads, copies it into a
// fresh engine and runs two frames. Bad data ends in DataError, which is caught; anything
// else escapes.
class LoaderHarness {
public:
    LoaderHarness() {
        static const bool registered = [] {
            auto& registry = Platform::ComponentRegistry::Instance();
            registry.Register<FuzzBeacon>("FuzzBeacon");
            registry.Register<FuzzProbe>("FuzzProbe");
            registry.Register<FuzzTether>("FuzzTether");
            return true;
        }();
        (void)registered;
        static int made = 0;
        _folder = std::filesystem::temp_directory_path() /
                  ("skyhoist-fuzz-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
        std::filesystem::create_directories(_folder / "assets");
        Write("layers.json", FuzzLayersFile);
        Write("unit.json", FuzzUnitFile);
        Write("squad.json", FuzzSquadFile);
    }
    ~LoaderHarness() {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    LoaderHarness(const LoaderHarness&) = delete;
    LoaderHarness& operator=(const LoaderHarness&) = delete;

    // Whether the data loaded. Lines "----" cut the input into the level, then clip.json and
    // material.json beside it, so one input can carry a level, a clip it plays and a
    // material it draws with.
    bool Run(std::string_view data) {
        const auto [levelText, files] = CutAtMark(data);
        const auto [clip, material] = CutAtMark(files);
        Write("clip.json", clip);
        Write("material.json", material);
        Write("level.json", levelText);
        Platform::TemplatePtr level;
        try {
            Platform::TemplateLibrary library{_folder / "assets"};
            level = library.Load("level.json");
        } catch (const Platform::DataError&) {
            return false;
        }
        Platform::Engine engine;
        engine.GetScene().Instantiate(*level);
        engine.RunFrame(1.0f / 60.0f);
        engine.RunFrame(1.0f / 60.0f);
        return true;
    }

private:
    static std::pair<std::string_view, std::string_view> CutAtMark(std::string_view data) {
        constexpr std::string_view Mark = "\n----\n";
        const auto mark = data.find(Mark);
        if (mark == data.npos) {
            return {data, {}};
        }
        return {data.substr(0, mark), data.substr(mark + Mark.size())};
    }

    void Write(const char* file, std::string_view text) const {
        std::ofstream out{_folder / "assets" / file, std::ios::binary | std::ios::trunc};
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    std::filesystem::path _folder;
};

}  // namespace Testing
