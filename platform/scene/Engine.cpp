#include "platform/scene/Engine.h"

#include "platform/scene/Scene.h"
#include "platform/view/DebugShapes.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace Platform {
namespace {

constexpr const char* QualityTable[] = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
// Physics time owed within this of a whole step still buys that step.
constexpr double StepTolerance = 1e-6;

}  // namespace

Engine::Engine() : _scene(std::make_unique<Scene>(*this, "Untitled")) {}

Engine::~Engine() = default;

Scene& Engine::ReplaceScene(std::string name) {
    _scene.reset();
    _scene = std::make_unique<Scene>(*this, std::move(name));
    return *_scene;
}

void Engine::SetTimeScale(float scale) { _settings.timeScale = std::max(scale, 0.0f); }

void Engine::SetFixedDeltaTime(float seconds) {
    assert(seconds > 0.0f && "the physics step must be longer than zero");
    _settings.fixedDeltaTime = seconds;
}

void Engine::SetQualityLevel(int level, bool applyExpensiveChanges) {
    (void)applyExpensiveChanges;  // the quality table holds no expensive settings yet
    _settings.qualityLevel = std::clamp(level, 0, static_cast<int>(std::size(QualityTable)) - 1);
}

std::span<const char* const> Engine::QualityNames() { return QualityTable; }

void Engine::RunFrame(float realDeltaSeconds) {
    const double start = FrameTimings::Now();
    _timings = {};
    AdvanceClock(realDeltaSeconds);
    Scene& scene = *_scene;

    DebugShapes::Clear();
    scene.BeginFrame();
    // 1. Input of the frame.
    _input.BeginFrame();
    if (_inputSource) {
        _inputSource->Poll(_clock.FrameCount(), _input);
    }
    //    The user interface takes its presses first, so a button's click runs before
    //    any physics step or update sees the press.
    scene.RunInputStep();
    // 2. First-frame calls of components enabled since the last frame, so a bullet made
    //    and hidden last frame takes part in this frame's first physics step.
    scene.RunFirstFrameCalls();
    // 3. Physics steps: zero or more of fixed length, before the updates. A component
    //    enabled during one gets its first-frame call before the next.
    RunPhysicsSteps();
    const double updates = FrameTimings::Now();
    // 4. First-frame calls of components enabled during the physics steps.
    scene.RunFirstFrameCalls();
    // 5. Per-frame updates.
    scene.RunUpdates();
    // 6. Routines and delayed calls.
    scene.RunRoutines();
    // 7. Tweens.
    scene.RunTweenStep();
    const double poses = FrameTimings::Now();
    // 8. Animation poses, over whatever the updates and tweens did to the bones.
    scene.RunPoseStep();
    const double late = FrameTimings::Now();
    // 9. After all per-frame updates.
    scene.RunLateUpdates();
    const double solve = FrameTimings::Now();
    // 10. Rigs and IK, so goals set in the after-update calls count this frame.
    scene.RunSolveStep();
    const double end = FrameTimings::Now();
    // 11. Cameras, once everything they follow has moved.
    scene.RunCameraStep();
    // 12. End-of-frame destruction.
    scene.EndFrame();
    // 13. A scene asked for during the frame takes over from the next one.
    SwitchSceneIfAsked();
    _timings.updates = poses - updates;
    _timings.animation = (late - poses) + (end - solve);
    _timings.lateUpdates = solve - late;
    _timings.total = FrameTimings::Now() - start;
}

void Engine::LoadScene(std::string name) { _sceneToLoad = std::move(name); }

void Engine::SwitchSceneIfAsked() {
    if (!_sceneToLoad) {
        return;
    }
    const std::string name = std::move(*_sceneToLoad);
    _sceneToLoad.reset();
    Scene& fresh = ReplaceScene(name);
    if (_sceneLoader) {
        _sceneLoader(fresh, name);
    }
}

void Engine::AdvanceClock(float realDeltaSeconds) {
    const float real = std::max(realDeltaSeconds, 0.0f);
    _clock._frameCount += 1;
    _clock._unscaledDeltaTime = real;
    _clock._unscaledTime += static_cast<double>(real);
    _clock._deltaTime = std::min(real, _settings.maximumDeltaTime) * _settings.timeScale;
    _clock._time += static_cast<double>(_clock._deltaTime);
    _clock._fixedDeltaTime = _settings.fixedDeltaTime;
}

void Engine::RunPhysicsSteps() {
    const double step = static_cast<double>(_clock._fixedDeltaTime);
    _physicsTimeOwed += static_cast<double>(_clock._deltaTime);
    for (bool first = true; _physicsTimeOwed + StepTolerance >= step; first = false) {
        _physicsTimeOwed -= step;
        if (!first) {
            _scene->RunFirstFrameCalls();  // outside the step: they see the frame's time
        }
        _clock._inPhysicsStep = true;
        _scene->RunPhysicsStep(_clock._fixedDeltaTime, _timings);
        _clock._inPhysicsStep = false;
    }
}

}  // namespace Platform
