/*
 * Checks that particle systems stop allocating memory once they have been running for a while. Ten
 * looping emitters, one system held at its particle limit and three reused hit effects run for 60
 * warm-up frames, then for 180 counted ones.
 */
#include "tests/platform/effects/ParticleTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Platform::Vec2;

class ParticleAllocationTest : public Testing::ParticleTest {};

// A level's effects at work: looping emitters, a full pool, and a pool of hit effects
// moved, shown, played, stopped and hidden in turn.
TEST_F(ParticleAllocationTest, SteadyFramesOfBusyEffectsAllocateNothing) {
    for (int i = 0; i < 10; ++i) {
        MakeSystem({{"_rateOverTime", {200.0f}},
                    {"_burstCount", {20}},
                    {"_duration", {0.5f}},
                    {"_coneAngle", {40.0f}},
                    {"_startSpeed", {Vec2{1.0f, 4.0f}}},
                    {"_startLifetime", {Vec2{0.2f, 0.8f}}},
                    {"_gravity", {Platform::Vec3{0.0f, -9.8f, 0.0f}}}});
    }
    Platform::ParticleSystem& full =
        MakeSystem({{"_maxParticles", {10}}, {"_rateOverTime", {1000.0f}}}, "Full");
    std::vector<Platform::ParticleSystem*> hits;
    for (int i = 0; i < 3; ++i) {
        hits.push_back(&MakeSystem({{"_playOnAwake", {false}},
                                    {"_burstCount", {30}},
                                    {"_startLifetime", {Vec2{0.3f, 0.3f}}}},
                                   "Hit"));
    }
    const auto hitFrame = [&](int frame) {
        // Each hit effect has a turn of ten frames: shown and played at 0, stopped at 5, hidden at
        // 9. Frame 37 gives 37 / 10 = 3, and 3 % 3 = 0, the first effect again.
        Platform::ParticleSystem& hit = *hits[static_cast<std::size_t>(frame / 10) % hits.size()];
        if (frame % 10 == 0) {
            hit.GetSceneObject().SetActive(true);
            hit.GetTransform().SetPosition({static_cast<float>(frame), 0.0f, 0.0f});
            hit.Play();
        } else if (frame % 10 == 5) {
            hit.Stop();
        } else if (frame % 10 == 9) {
            hit.GetSceneObject().SetActive(false);
        }
        RunFrame();
    };
    // Sixty frames give each of the three effects two full turns, so reuse after hiding is also
    // warmed up before counting.
    for (int frame = 0; frame < 60; ++frame) {
        hitFrame(frame);  // every list reaches its size
    }

    Testing::AllocationCounter counter;
    for (int frame = 60; frame < 240; ++frame) {
        full.GetTransform().SetPosition({0.0f, static_cast<float>(frame), 0.0f});
        hitFrame(frame);
    }
    EXPECT_EQ(counter.Count(), 0u);
    // These last checks guard against a hollow pass: zero allocations would prove little if the
    // systems had no particles.
    EXPECT_EQ(full.ParticleCount(), 10);
    EXPECT_GT(scene.FindFirst<Platform::ParticleSystem>()->ParticleCount(), 0);
}

}  // namespace
