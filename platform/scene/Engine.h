#pragma once

#include "platform/diagnostics/FrameTimings.h"
#include "platform/input/Input.h"
#include "platform/time/FrameClock.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace Platform {

class Scene;

struct EngineSettings {
    // Frames per second the window back end aims for; -1 leaves it free.
    int targetFrameRate = -1;
    int qualityLevel = 2;
    float timeScale = 1.0f;
    float fixedDeltaTime = 1.0f / 120.0f;
    // The most game time one frame may add, so a stall cannot snowball into
    // ever more physics steps.
    float maximumDeltaTime = 1.0f / 3.0f;
};

// The engine: settings, clock, input and the current scene, and the one
// function that runs a frame.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& GetScene() { return *_scene; }
    // Destroys the current scene now and starts an empty one.
    Scene& ReplaceScene(std::string name);

    // Fills a fresh scene from the scene data of that name.
    using SceneLoader = std::function<void(Scene& scene, const std::string& name)>;
    void SetSceneLoader(SceneLoader loader) { _sceneLoader = std::move(loader); }
    // Replaces the current scene with the named one when this frame ends, so
    // the next frame is the new scene's first. The last request of a frame wins.
    void LoadScene(std::string name);

    // Runs one frame that took `realDeltaSeconds` of real time.
    void RunFrame(float realDeltaSeconds);

    const FrameClock& Clock() const { return _clock; }
    const EngineSettings& Settings() const { return _settings; }
    void SetTargetFrameRate(int framesPerSecond) { _settings.targetFrameRate = framesPerSecond; }
    void SetTimeScale(float scale);
    void SetFixedDeltaTime(float seconds);
    // Picks a row of the quality table, whose rows QualityNames() lists.
    void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static std::span<const char* const> QualityNames();

    // The screen in pixels: the window's size, or the runner's choice headless.
    // The input keeps the pointer on it.
    Vec2 ScreenSize() const { return _input.ScreenSize(); }
    void SetScreenSize(Vec2 pixels) { _input.SetScreenSize(pixels); }

    InputState& Input() { return _input; }
    // Where the last frame's real time went.
    const FrameTimings& LastFrameTimings() const { return _timings; }

    // Poses refused this run for not being finite (see Transform::RefuseNonFinite).
    int NonFinitePoseCount() const { return _nonFinitePoseCount; }
    void CountNonFinitePose() { ++_nonFinitePoseCount; }
    void SetInputSource(InputSource* source) { _inputSource = source; }

private:
    void AdvanceClock(float realDeltaSeconds);
    void RunPhysicsSteps();
    void SwitchSceneIfAsked();

    EngineSettings _settings;
    FrameClock _clock;
    InputState _input;
    InputSource* _inputSource = nullptr;
    double _physicsTimeOwed = 0.0;
    FrameTimings _timings;
    int _nonFinitePoseCount = 0;
    SceneLoader _sceneLoader;
    std::optional<std::string> _sceneToLoad;
    std::unique_ptr<Scene> _scene;
};

}  // namespace Platform
