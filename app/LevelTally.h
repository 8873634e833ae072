#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace Platform {
class Engine;
}

namespace Runner {

// Counts the levels played to their end, won or lost, and writes one JSON line
// for each to an optional report: its number, its name, the result, its frames
// and game time, the real time it took and the process's peak memory so far.
// A level ends at its first gameComplete or gameFail after a gameStart; news
// raised again after that changes nothing.
class LevelTally {
public:
    LevelTally(Platform::Engine& engine, std::FILE* report);
    ~LevelTally();
    LevelTally(const LevelTally&) = delete;
    LevelTally& operator=(const LevelTally&) = delete;

    int Played() const { return _played; }
    int Won() const { return _won; }
    // Frames since the level now in play started, or 0 between levels.
    std::int64_t FramesInPlay() const;

private:
    void OnStart();
    void OnComplete() { Finish(true); }
    void OnFail() { Finish(false); }
    void Finish(bool won);
    std::string CurrentLevelName() const;

    Platform::Engine& _engine;
    std::FILE* _report;
    bool _inPlay = false;
    std::string _levelName;
    std::int64_t _startFrame = 0;
    double _startGameSeconds = 0.0;
    double _startWallSeconds = 0.0;
    int _played = 0;
    int _won = 0;
};

}  // namespace Runner
