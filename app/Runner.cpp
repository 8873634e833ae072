#include "app/Runner.h"

#include "app/EventLog.h"
#include "app/PositionGenerator.h"
#include "app/SceneDump.h"
#include "app/ScriptedInput.h"
#include "platform/Engine.h"
#include "platform/ObjectTemplate.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/data/ComponentReference.h"
#include "platform/data/TemplateLibrary.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

namespace Runner {
namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;

// Scenes are data files named after their stem; the shipped ones live in
// assets/scenes, and a scene given on the command line keeps its own name.
class SceneFiles {
public:
    SceneFiles(std::filesystem::path assets, std::filesystem::path chosen)
        : _assets(std::move(assets)), _chosen(std::filesystem::absolute(chosen)) {}

    std::string FirstScene() const { return _chosen.stem().string(); }

    std::filesystem::path PathOf(const std::string& name) const {
        if (name == _chosen.stem().string()) {
            return _chosen;
        }
        return _assets / "scenes" / (name + ".json");
    }

private:
    std::filesystem::path _assets;
    std::filesystem::path _chosen;
};

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

FileHandle OpenEventLog(const std::string& target) {
    if (target.empty()) {
        return {nullptr, &std::fclose};
    }
    if (target == "-") {
        return {stdout, [](std::FILE*) { return 0; }};
    }
    std::FILE* file = std::fopen(target.c_str(), "w");
    if (!file) {
        throw std::runtime_error{target + ": cannot write the event log"};
    }
    return {file, &std::fclose};
}

void WriteDump(const Platform::Scene& scene, const std::filesystem::path& file) {
    std::ofstream out{file};
    if (!out) {
        throw std::runtime_error{file.string() + ": cannot write the scene dump"};
    }
    out << DumpScene(scene).dump(2) << '\n';
}

int RunHeadless(const RunnerOptions& options) {
    const std::filesystem::path assets = SKYHOIST_ASSETS_DIR;
    const SceneFiles scenes{
        assets, options.scene.empty() ? assets / "scenes" / "Game.json" : options.scene};
    Platform::TemplateLibrary library{assets};
    std::optional<ScriptedInput> input;
    if (!options.input.empty()) {
        input = ScriptedInput::FromFile(options.input);
    }
    if (options.seed) {
        Platform::Random::Seed(*options.seed);
    }

    Platform::Engine engine;
    engine.SetScreenSize(
        {static_cast<float>(options.screenWidth), static_cast<float>(options.screenHeight)});
    engine.SetInputSource(input ? &*input : nullptr);
    const auto loadScene = [&](Platform::Scene& scene, const std::string& name) {
        scene.Instantiate(*library.Load(scenes.PathOf(name)));
    };
    engine.SetSceneLoader(loadScene);

    const FileHandle logFile = OpenEventLog(options.eventLog);
    std::optional<EventLog> log;
    if (logFile) {
        log.emplace(logFile.get(), engine.Clock());
    }
    loadScene(engine.ReplaceScene(scenes.FirstScene()), scenes.FirstScene());
    for (int frame = 0; frame < options.frames; ++frame) {
        engine.RunFrame(FrameSeconds);
    }
    if (!options.dump.empty()) {
        WriteDump(engine.GetScene(), options.dump);
    }
    if (options.eventLog != "-") {  // standard output then belongs to the log
        std::printf("skyhoist: played %d frames (%.2f s of game time) of scene %s headless\n",
                    options.frames, engine.Clock().Time(), engine.GetScene().GetName().c_str());
    }
    return 0;
}

int WritePositions(const RunnerOptions& options) {
    if (options.seed) {
        Platform::Random::Seed(*options.seed);
    }
    const int count =
        GeneratePositions(SKYHOIST_ASSETS_DIR, options.generatePositionsIn, options.spawner);
    std::printf("skyhoist: wrote %d positions for '%s' into %s\n", count, options.spawner.c_str(),
                options.generatePositionsIn.string().c_str());
    return 0;
}

}  // namespace

int Run(const RunnerOptions& options) {
    if (options.listComponents) {
        Platform::WriteComponentReference(std::cout);
        return 0;
    }
    try {
        if (!options.generatePositionsIn.empty()) {
            return WritePositions(options);
        }
        if (!options.headless) {
            std::fprintf(stderr,
                         "skyhoist: this build has no window yet; run it with --headless\n");
            return 2;
        }
        return RunHeadless(options);
    } catch (const std::exception& error) {  // bad data, scripts or output files
        std::fprintf(stderr, "skyhoist: %s\n", error.what());
    }
    return 1;
}

}  // namespace Runner
