#pragma once

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Testing {

// Records the moments it is called at as "label.Moment" into a shared list.
class Recorder : public Platform::Component {
public:
    static inline std::vector<std::string>* log = nullptr;

    Recorder() = default;
    explicit Recorder(std::string label) : _label(std::move(label)) {}

    const std::string& Label() const { return _label; }

protected:
    void OnCreate() override { Add("Create"); }
    void OnEnable() override { Add("Enable"); }
    void OnDisable() override { Add("Disable"); }
    void OnFirstFrame() override { Add("FirstFrame"); }
    void OnPhysicsStep() override { Add("PhysicsStep"); }
    void OnUpdate() override { Add("Update"); }
    void OnLateUpdate() override { Add("LateUpdate"); }

private:
    void Add(const char* moment) {
        if (log) {
            log->push_back(_label + "." + moment);
        }
    }

    std::string _label;
};

// An engine with an empty scene, frames of 1/60 s, and a call log that the
// recorders write to.
class SceneTest : public ::testing::Test {
protected:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    SceneTest() { Recorder::log = &calls; }
    ~SceneTest() override { Recorder::log = nullptr; }

    void RunFrame() { engine.RunFrame(FrameSeconds); }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            RunFrame();
        }
    }

    Recorder& AddRecorder(Platform::SceneObject& object, std::string label) {
        return object.AddComponent<Recorder>(std::move(label));
    }

    // The log since the last call, emptied.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
    Platform::Engine engine;
    Platform::Scene& scene = engine.GetScene();
};

}  // namespace Testing
