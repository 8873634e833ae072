#pragma once

#include <chrono>

namespace Platform {

// Where the real time of the last frame went, in seconds, for the frame-time overlay
// and the benchmarks. The physics world's own work is kept apart from the components'
// per-step calls (pick-up searches, bullets' hit tests), which are game code.
struct FrameTimings {
    double physicsSimulation = 0.0;
    double physicsStepCalls = 0.0;
    double updates = 0.0;    // first-frame calls, updates, routines and tweens
    double animation = 0.0;  // poses, and rigs and IK
    double lateUpdates = 0.0;
    double total = 0.0;

    static double Now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace Platform
