#include "app/Runner.h"

#include "app/AutoPilot.h"
#include "app/EventLog.h"
#include "app/LevelChoice.h"
#include "app/LevelTally.h"
#include "app/LineLog.h"
#include "app/PngFile.h"
#include "app/PositionGenerator.h"
#include "app/PrintableText.h"
#include "app/SceneDump.h"
#include "app/ScriptedInput.h"
#include "app/StagedFile.h"
#include "platform/data/ComponentReference.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/maths/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"
#include "platform/view/DebugShapes.h"

#include <cstdio>
#include <iostream>
#include <optional>

namespace Runner {
namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
// Far above any error of ours; only a quoted flood of data is cut.
constexpr std::size_t MaxErrorLength = 2000;

// Scenes are data files named after their stem; the shipped ones live in
// assets/scenes, and a scene given on the command line keeps its own name.
class SceneFiles {
public:
    SceneFiles(std::filesystem::path assets, std::filesystem::path chosen)
        : _assets(std::move(assets)), _chosen(std::filesystem::absolute(chosen)) {
        // The name goes into the dump and the event log, which are UTF-8 JSON.
        if (!IsValidUtf8(FirstScene())) {
            throw std::runtime_error{Printable(_chosen.string()) +
                                     ": expected a scene file whose name is UTF-8 text, as it "
                                     "names the scene"};
        }
    }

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

// The run's output files: the dump and the event log are written in full when the
// run ends, or not at all (an event log on standard output is streamed as it
// comes); the level report is written a line at a time as levels end.
class RunOutputs {
public:
    explicit RunOutputs(const RunnerOptions& options) {
        if (!options.dump.empty()) {
            _dump.emplace(options.dump, "scene dump");
        }
        if (!options.levelReport.empty()) {
            _levelReport.emplace(options.levelReport, "level report");
        }
        if (options.eventLog == "-") {
            _eventLogStream = stdout;
        } else if (!options.eventLog.empty()) {
            _eventLog.emplace(options.eventLog, "event log");
            _eventLogStream = _eventLog->Stream();
        }
    }

    // Null when no event log was asked for.
    std::FILE* EventLogStream() const { return _eventLogStream; }
    std::FILE* LevelReportStream() const { return _levelReport ? _levelReport->Stream() : nullptr; }

    // Call once the event log is closed.
    void Finish(const Platform::Scene& scene) {
        if (_dump) {
            const std::string text = DumpScene(scene).dump(2) + "\n";
            std::fwrite(text.data(), 1, text.size(), _dump->Stream());
            _dump->Commit();
        }
        if (_eventLog) {
            _eventLog->Commit();
        }
        if (_levelReport) {
            _levelReport->Close();
        }
    }

private:
    std::optional<StagedFile> _dump;
    std::optional<StagedFile> _eventLog;
    std::optional<LineLog> _levelReport;
    std::FILE* _eventLogStream = nullptr;
};

AutoPilot::Style PilotStyle(const std::string& name) {
    if (name == "careless") {
        return AutoPilot::Style::Careless;
    }
    return name == "mixed" ? AutoPilot::Style::Mixed : AutoPilot::Style::Winning;
}

// Runs the frames asked, or until the levels asked have ended; true when a
// level asked for stalled.
bool PlayHeadless(const RunnerOptions& options, Platform::Engine& engine, const LevelTally& tally) {
    for (int frame = 0; frame < options.frames; ++frame) {
        engine.RunFrame(FrameSeconds);
        if (options.levels > 0) {
            if (tally.Played() >= options.levels) {
                return false;
            }
            if (tally.FramesInPlay() > options.maxLevelFrames) {
                return true;
            }
        }
    }
    return false;
}

// Plays headless for the frames asked, or in the window until it is closed;
// then writes the run's outputs and the screenshot, if asked for.
int Play(const RunnerOptions& options, const WindowBackEnd* window) {
    const std::filesystem::path assets = SKYHOIST_ASSETS_DIR;
    const SceneFiles scenes{
        assets, options.scene.empty() ? assets / "scenes" / "Game.json" : options.scene};
    Platform::TemplateLibrary library{assets};
    std::optional<ScriptedInput> input;
    if (!options.input.empty()) {
        input = ScriptedInput::FromFile(options.input);
    }
    Platform::Engine engine;
    std::optional<AutoPilot> pilot;
    if (options.autoplay) {
        pilot.emplace(engine, PilotStyle(options.pilot));
    }
    if (options.seed) {
        Platform::Random::Seed(*options.seed);
    }

    engine.SetScreenSize(
        {static_cast<float>(options.screenWidth), static_cast<float>(options.screenHeight)});
    engine.SetInputSource(pilot   ? static_cast<Platform::InputSource*>(&*pilot)
                          : input ? static_cast<Platform::InputSource*>(&*input)
                                  : nullptr);
    const Platform::TemplatePtr onlyLevel =
        options.level.empty() ? nullptr : library.Load(std::filesystem::absolute(options.level));
    const auto loadScene = [&](Platform::Scene& scene, const std::string& name) {
        const Platform::TemplatePtr data = library.Load(scenes.PathOf(name));
        scene.Instantiate(onlyLevel ? *WithOnlyLevel(*data, onlyLevel) : *data);
    };
    engine.SetSceneLoader(loadScene);

    RunOutputs outputs{options};
    std::optional<EventLog> log;
    if (outputs.EventLogStream()) {
        log.emplace(outputs.EventLogStream(), engine.Clock());
    }
    // Made now, so a screenshot that cannot be written is refused before the run.
    std::optional<StagedFile> screenshot;
    if (!options.screenshot.empty()) {
        screenshot.emplace(options.screenshot, "screenshot");
    }
    Platform::DebugShapes::SetDrawing(options.debugShapes);
    loadScene(engine.ReplaceScene(scenes.FirstScene()), scenes.FirstScene());
    const bool windowed = !options.headless && options.screenshot.empty();
    LevelTally tally{engine, outputs.LevelReportStream()};
    bool stalled = false;
    if (windowed) {
        window->play(engine, pilot ? &*pilot : nullptr);
    } else {
        stalled = PlayHeadless(options, engine, tally);
    }
    log.reset();
    outputs.Finish(engine.GetScene());
    if (screenshot) {
        WritePng(*screenshot,
                 window->drawOffscreen(engine.GetScene(), options.screenWidth, options.screenHeight,
                                       options.frameOverlay),
                 options.screenWidth, options.screenHeight);
    }
    if (options.eventLog != "-") {  // standard output then belongs to the log
        std::printf("skyhoist: played %lld frames (%.2f s of game time) of scene %s %s\n",
                    static_cast<long long>(engine.Clock().FrameCount()), engine.Clock().Time(),
                    engine.GetScene().GetName().c_str(), windowed ? "in a window" : "headless");
        if (tally.Played() > 0 || options.levels > 0) {
            std::printf("skyhoist: %d levels ended: %d won, %d lost\n", tally.Played(), tally.Won(),
                        tally.Played() - tally.Won());
        }
    }
    if (stalled) {
        std::fprintf(stderr, "skyhoist: level %d did not end within %d frames of play\n",
                     tally.Played() + 1, options.maxLevelFrames);
        return ExitCode::LevelStalled;
    }
    if (const int refused = engine.NonFinitePoseCount(); refused > 0) {
        std::fprintf(stderr,
                     "skyhoist: held back %d poses that were not finite; the debug log above "
                     "names each object\n",
                     refused);
        return ExitCode::NonFinitePoses;
    }
    return ExitCode::Played;
}

int WritePositions(const RunnerOptions& options) {
    if (options.seed) {
        Platform::Random::Seed(*options.seed);
    }
    const int count =
        GeneratePositions(SKYHOIST_ASSETS_DIR, options.generatePositionsIn, options.spawner);
    std::printf("skyhoist: wrote %d positions for '%s' into %s\n", count,
                Printable(options.spawner).c_str(),
                Printable(options.generatePositionsIn.string()).c_str());
    return ExitCode::Played;
}

}  // namespace

int Run(const RunnerOptions& options, const WindowBackEnd* window) {
    if (options.listComponents) {
        Platform::WriteComponentReference(std::cout);
        return ExitCode::Played;
    }
    try {
        if (!options.generatePositionsIn.empty()) {
            return WritePositions(options);
        }
        const bool needsWindow = !options.headless || !options.screenshot.empty();
        if (needsWindow && (!window || !window->play || !window->drawOffscreen)) {
            std::fprintf(stderr,
                         "skyhoist: this runner was built without its window; run it with "
                         "--headless\n");
            return ExitCode::BadCommandLine;
        }
        return Play(options, window);
    } catch (const std::exception& error) {  // bad data, scripts or output files
        // Whatever the message quotes, it stays one line a terminal only shows.
        std::fprintf(stderr, "skyhoist: %s\n", Excerpt(error.what(), MaxErrorLength).c_str());
    }
    return ExitCode::Refused;
}

}  // namespace Runner
