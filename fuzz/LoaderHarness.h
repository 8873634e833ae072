#pragma once

// Shared by the loader's fuzz target and the test that replays its corpus: a temporary
// assets folder with a few fixed files and the game's shipped templates, which fuzzed data
// may place or refer to, and components with every kind of field to set.

#include "fuzz/FrameDrawCheck.h"
#include "fuzz/HarnessInput.h"
#include "fuzz/LoaderHarnessFiles.h"
#include "platform/animation/FloatCurve.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/diagnostics/DebugLog.h"
#include "platform/fields/ComponentType.h"
#include "platform/maths/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"

#include <unistd.h>
#include <array>
#include <cstdint>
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

// What one input came to.
struct LoaderOutcome {
    bool loaded = false;
    std::string refusal;  // the DataError's message when it did not load
    std::string fault;    // the first broken promise; empty when there is none
};

// Loads data as a level file next to the fixed files; if it loads, copies it into a
// fresh engine, plays a few frames of input into it (HarnessInput) and builds what the
// window would draw. Bad data ends in DataError, which is caught and must be one line;
// anything else escapes.
class LoaderHarness {
public:
    // The long frame is as long as the engine allows, sped up to two thirds of a second:
    // it reaches the first spawns and cooldowns without running dozens of frames, and
    // keeps the physics steps of a level full of ragdolls to about eighty.
    static constexpr float FrameSeconds = 1.0f / 60.0f;
    static constexpr float LongFrameSeconds = Platform::EngineSettings{}.maximumDeltaTime;
    static constexpr float LongFrameTimeScale = 2.0f;
    static constexpr std::uint32_t RandomSeed = 1;

    // The shipped folders copied beside the fixed files, so a level may place the game's
    // own templates (a soldier, the helicopter, a turret, a whole level) and change them
    // with overrides. The scene stays out: it would load every level each time.
    static constexpr std::array<const char*, 8> ShippedFolders{
        "buildings", "characters", "enemies", "helicopter", "levels", "materials", "squad", "ui"};

    explicit LoaderHarness(const std::filesystem::path& shippedAssets) {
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
        for (const char* shipped : ShippedFolders) {
            std::filesystem::copy(shippedAssets / shipped, _folder / "assets" / shipped,
                                  std::filesystem::copy_options::recursive);
        }
        Write("layers.json", FuzzLayersFile);
        Write("unit.json", FuzzUnitFile);
        Write("squad.json", FuzzSquadFile);
        Write("bullet.json", FuzzBulletFile);
        Write("rung.json", FuzzRungFile);
        Write("sprite.png", FuzzSpriteFile);
        Write("huge.png", FuzzHugeSpriteFile);
    }
    ~LoaderHarness() {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    LoaderHarness(const LoaderHarness&) = delete;
    LoaderHarness& operator=(const LoaderHarness&) = delete;

    // Lines "----" cut the input into the level, then clip.json and material.json beside
    // it, so one input can carry a level, a clip it plays and a material it draws with.
    LoaderOutcome Run(std::string_view data) {
        const auto [levelText, files] = CutAtMark(data);
        const auto [clip, material] = CutAtMark(files);
        Write("clip.json", clip);
        Write("material.json", material);
        Write("level.json", levelText);
        // The same input plays the same way every time, and its log stays out of the
        // fuzzer's output.
        Platform::Random::Seed(RandomSeed);
        const Platform::DebugLog::Capture log;
        Platform::TemplatePtr level;
        try {
            Platform::TemplateLibrary library{_folder / "assets"};
            level = library.Load("level.json");
        } catch (const Platform::DataError& error) {
            return {false, error.what(), RefusalFault(error.what(), data.size())};
        }
        return {true, {}, Play(*level)};
    }

private:
    // Plays the harness's input into a copy of the level, one short frame a step but for
    // a long one, and checks what the window would draw after the long frame (the
    // busiest) and after the reloaded scene's first.
    std::string Play(const Platform::ObjectTemplate& level) {
        HarnessInput input{FrameDrawCheck::Screen};
        Platform::Engine engine;
        engine.SetScreenSize(FrameDrawCheck::Screen);
        engine.SetInputSource(&input);
        engine.SetSceneLoader(
            [&level](Platform::Scene& scene, const std::string&) { scene.Instantiate(level); });
        engine.GetScene().Instantiate(level);
        for (std::int64_t frame = 1; frame <= HarnessInput::LastFrame + 1; ++frame) {
            const bool isLong = frame == HarnessInput::LongFrame;
            engine.SetTimeScale(isLong ? LongFrameTimeScale : 1.0f);
            engine.RunFrame(isLong ? LongFrameSeconds : FrameSeconds);
            if (isLong) {
                if (std::string fault = _draws.Check(engine.GetScene()); !fault.empty()) {
                    return fault;
                }
            }
        }
        return _draws.Check(engine.GetScene());
    }

    static std::string RefusalFault(std::string_view message, std::size_t inputSize) {
        if (message.empty()) {
            return "the refusal says nothing";
        }
        for (const char c : message) {
            if (static_cast<unsigned char>(c) < 0x20) {
                return "the refusal holds a control character or more than one line";
            }
        }
        // It names the files and objects the input wrote; far past that it repeats itself.
        if (message.size() > 4 * inputSize + 4096) {
            return "the refusal is " + std::to_string(message.size()) + " bytes long";
        }
        return {};
    }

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
    FrameDrawCheck _draws;
};

}  // namespace Testing
