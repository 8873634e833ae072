/*
 * Listens to the game's start, complete and fail events and keeps a count of levels ended and won.
 * OnStart notes the level's name, frame and both clocks; Finish takes the differences, adds to the
 * counts and, given a report, writes a JSON line. The _inPlay flag links the two, so an end
 * without a start counts for nothing.
 */
#include "app/LevelTally.h"

#include "core/EventCollection.h"
#include "flow/GameLoopManager.h"
#include "platform/diagnostics/FrameTimings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <sys/resource.h>
#include <nlohmann/json.hpp>

namespace Runner {
namespace {

using Skyhoist::EventCollection;

long PeakMemoryKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // kilobytes on Linux
}

}  // namespace

LevelTally::LevelTally(Platform::Engine& engine, std::FILE* report)
    : _engine(engine), _report(report) {
    // The listeners are bound to this object's address, so the destructor has to remove all three.
    EventCollection::gameStart.AddListener<&LevelTally::OnStart>(this);
    EventCollection::gameComplete.AddListener<&LevelTally::OnComplete>(this);
    EventCollection::gameFail.AddListener<&LevelTally::OnFail>(this);
}

LevelTally::~LevelTally() {
    EventCollection::gameStart.RemoveListener<&LevelTally::OnStart>(this);
    EventCollection::gameComplete.RemoveListener<&LevelTally::OnComplete>(this);
    EventCollection::gameFail.RemoveListener<&LevelTally::OnFail>(this);
}

std::int64_t LevelTally::FramesInPlay() const {
    return _inPlay ? _engine.Clock().FrameCount() - _startFrame : 0;
}

// A second start before an end begins the measurements afresh and adds nothing to the counts.
void LevelTally::OnStart() {
    _inPlay = true;
    _levelName = CurrentLevelName();
    _startFrame = _engine.Clock().FrameCount();
    _startGameSeconds = _engine.Clock().Time();
    _startWallSeconds = Platform::FrameTimings::Now();
}

void LevelTally::Finish(bool won) {
    if (!_inPlay) {
        return;
    }
    _inPlay = false;
    ++_played;
    _won += won ? 1 : 0;
    // The counts above are kept without a report too. Since _played is already raised, the first
    // line written is level 1.
    if (!_report) {
        return;
    }
    const nlohmann::ordered_json line = {
        {"level", _played},
        {"name", _levelName},
        {"result", won ? "complete" : "fail"},
        {"frames", _engine.Clock().FrameCount() - _startFrame},
        {"gameSeconds", _engine.Clock().Time() - _startGameSeconds},
        {"wallSeconds", Platform::FrameTimings::Now() - _startWallSeconds},
        {"peakMemoryKB", PeakMemoryKilobytes()}};
    // A level's name is the designer's text; what is not UTF-8 is replaced, not refused.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fprintf(_report, "%s\n", text.c_str());
}

// The name is empty when the scene has no game loop or the loop has no current level.
std::string LevelTally::CurrentLevelName() const {
    const auto* loop = _engine.GetScene().FindFirst<Skyhoist::GameLoopManager>();
    const Platform::SceneObject* level = loop ? loop->CurrentLevel() : nullptr;
    return level ? level->GetName() : std::string{};
}

}  // namespace Runner
