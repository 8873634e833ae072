/*
 * Runs particle systems for a known number of frames and compares the live count, IsPlaying and
 * IsAlive with values worked out by hand. MakeSystem lays each test's overrides over settings that
 * emit nothing by rate and keep particles for 100 s, so a count follows from the overridden fields
 * alone. With frames of 1/60 s, births are the burst plus rate times seconds, and deaths follow
 * from the lifetime. The later tests add Play, Stop, Clear and hiding, first on one system and
 * then through a tree of them.
 */
#include "tests/platform/effects/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Platform::FieldValue;
using Platform::Vec2;

class ParticleEmissionTest : public Testing::ParticleTest {};

TEST_F(ParticleEmissionTest, EmitsByRateAndBurstOverAKnownTime) {
    struct Case {
        std::string name;
        Testing::ParticleFields fields;
        float seconds;
        int particles;
        bool stillPlaying;
    };
    // The looping case starts cycles at 0, 0.25, 0.5 and 0.75 s within its 0.9 s, so 4 bursts of 3
    // give 12. Without looping, a rate of 10 over a 0.5 s cycle stops at 5 however long the run
    // goes on.
    const Case cases[] = {
        {"rate alone", {{"_rateOverTime", {10.0f}}}, 1.0f, 10, true},
        {"rate over half a second", {{"_rateOverTime", {10.0f}}}, 0.5f, 5, true},
        {"burst alone", {{"_burstCount", {7}}}, 0.1f, 7, true},
        {"burst and rate", {{"_burstCount", {5}}, {"_rateOverTime", {10.0f}}}, 0.5f, 10, true},
        {"looping bursts, one a cycle",
         {{"_burstCount", {3}}, {"_duration", {0.25f}}},
         0.9f,
         12,
         true},
        {"a cycle that does not loop ends the emission",
         {{"_rateOverTime", {10.0f}}, {"_duration", {0.5f}}, {"_loop", {false}}},
         1.0f,
         5,
         false},
        {"a burst that does not loop comes once",
         {{"_burstCount", {3}}, {"_duration", {0.25f}}, {"_loop", {false}}},
         1.0f,
         3,
         false},
    };
    for (const Case& c : cases) {
        Platform::ParticleSystem& system = MakeSystem(c.fields, c.name);
        // Rounded, not truncated: 0.9 s should be 54 frames, and a float quotient a hair below
        // that would otherwise lose one.
        RunFrames(static_cast<int>(std::lround(c.seconds / FrameSeconds)));
        EXPECT_EQ(system.ParticleCount(), c.particles) << c.name;
        EXPECT_EQ(system.IsPlaying(), c.stillPlaying) << c.name;
        scene.DestroyImmediate(system.GetSceneObject());
    }
}

// The rate is per second: any frame rate emits the same count over the same time.
TEST_F(ParticleEmissionTest, TheRateHoldsAtEveryFrameRate) {
    for (const float hertz : {30.0f, 60.0f, 120.0f, 144.0f}) {
        Platform::ParticleSystem& system = MakeSystem({{"_rateOverTime", {25.0f}}});
        // Twice each rate is a whole number, so the loop covers exactly 2 s and 25 a second gives
        // 50. At 144 Hz a frame is worth only about 0.17 of a particle, so the count comes out
        // right only if fractions carry over between frames.
        for (int frame = 0; frame < static_cast<int>(2.0f * hertz); ++frame) {
            engine.RunFrame(1.0f / hertz);
        }
        EXPECT_EQ(system.ParticleCount(), 50) << hertz << " Hz";
        scene.DestroyImmediate(system.GetSceneObject());
    }
}

TEST_F(ParticleEmissionTest, ParticlesDieAtTheEndOfTheirLifetime) {
    Platform::ParticleSystem& fixed =
        MakeSystem({{"_burstCount", {4}}, {"_startLifetime", {Vec2{0.5f, 0.5f}}}}, "Fixed");
    Platform::ParticleSystem& spread =
        MakeSystem({{"_burstCount", {50}}, {"_startLifetime", {Vec2{0.2f, 0.6f}}}}, "Spread");
    // 11 frames are still short of 0.2 s, the shortest life in the spread, so none of the 50 may
    // have died.
    RunFrames(11);  // 0.18 s
    EXPECT_EQ(spread.ParticleCount(), 50);
    // 29 frames in all: one short of the fixed 0.5 s life, and inside the spread of 0.2 to 0.6 s,
    // where some have died and some have not.
    RunFrames(18);  // 0.48 s
    EXPECT_EQ(fixed.ParticleCount(), 4);
    EXPECT_GT(spread.ParticleCount(), 0);
    EXPECT_LT(spread.ParticleCount(), 50);
    RunFrame();  // 0.5 s
    EXPECT_EQ(fixed.ParticleCount(), 0);
    // 36 frames in all reach 0.6 s, the longest life the spread allows.
    RunFrames(6);  // 0.6 s
    EXPECT_EQ(spread.ParticleCount(), 0);
}

TEST_F(ParticleEmissionTest, StopEndsEmissionAndLetsParticlesFinish) {
    Platform::ParticleSystem& system =
        MakeSystem({{"_rateOverTime", {20.0f}}, {"_startLifetime", {Vec2{1.0f, 1.0f}}}});
    RunFrames(30);
    ASSERT_EQ(system.ParticleCount(), 10);

    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive());
    // Holds the count of the frame before, so any birth that outnumbers the deaths in a frame
    // shows up as a rise.
    int most = system.ParticleCount();
    // The tenth particle is born at 0.5 s, the moment of the stop, and lives 1 s. After 59 more
    // frames it is still just alive, and the 60th ends it.
    for (int frame = 0; frame < 59; ++frame) {
        RunFrame();
        EXPECT_LE(system.ParticleCount(), most) << "emitted after the stop";
        most = system.ParticleCount();
    }
    EXPECT_GT(system.ParticleCount(), 0) << "the last was born at the stop";
    RunFrame();
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleEmissionTest, PlayAfterStopStartsAFreshCycleBesideTheOldParticles) {
    Platform::ParticleSystem& system = MakeSystem({{"_burstCount", {3}},
                                                   {"_rateOverTime", {10.0f}},
                                                   {"_duration", {1.0f}},
                                                   {"_loop", {false}}});
    RunFrames(30);
    system.Play();  // already playing: nothing changes
    // Reaches 1 s in all: the burst of 3 plus 10 by rate makes 13. Had the second Play restarted
    // the cycle, its burst would have come again.
    RunFrames(30);
    EXPECT_EQ(system.ParticleCount(), 13);
    system.Stop();
    system.Play();
    // One frame at 10 a second is a sixth of a particle, so only the new burst adds to the count:
    // 13 + 3 = 16.
    RunFrame();
    EXPECT_EQ(system.ParticleCount(), 16) << "the burst again, and the old ones kept";
    // Clear removes the particles but leaves the system playing, unlike Stop, which ends emission
    // and keeps them.
    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleEmissionTest, AFullPoolEmitsNothingMore) {
    Platform::ParticleSystem& system =
        MakeSystem({{"_maxParticles", {5}}, {"_burstCount", {20}}, {"_rateOverTime", {100.0f}}});
    // Read before any frame has run: the pool has its full size from the start, not from the first
    // emission.
    EXPECT_EQ(system.PoolSize(), 5);
    RunFrames(30);
    EXPECT_EQ(system.ParticleCount(), 5);
    EXPECT_EQ(system.Particles().size(), 5u);
}

TEST_F(ParticleEmissionTest, AHiddenSystemFreezesAndPlayOnAwakeRestartsItWhenShown) {
    Platform::ParticleSystem& system =
        MakeSystem({{"_rateOverTime", {10.0f}}, {"_duration", {0.5f}}, {"_loop", {false}}});
    RunFrames(30);
    // The single cycle of 0.5 s has just ended with its 5 particles, which live 100 s and so stay
    // countable through the rest of the test.
    ASSERT_FALSE(system.IsPlaying());
    system.GetSceneObject().SetActive(false);
    RunFrames(30);
    EXPECT_EQ(system.ParticleCount(), 5);
    // Showing the object starts a second cycle, which adds another 5 to the 5 that were frozen.
    system.GetSceneObject().SetActive(true);
    EXPECT_TRUE(system.IsPlaying());
    RunFrames(30);
    EXPECT_EQ(system.ParticleCount(), 10);
}

TEST_F(ParticleEmissionTest, ASystemThatDoesNotPlayOnAwakeWaitsForPlay) {
    Platform::ParticleSystem& system =
        MakeSystem({{"_playOnAwake", {false}}, {"_rateOverTime", {10.0f}}});
    RunFrames(30);
    // Not alive means neither playing nor holding particles, so nothing was emitted before Play.
    EXPECT_FALSE(system.IsAlive());
    system.Play();
    RunFrames(30);
    EXPECT_EQ(system.ParticleCount(), 5);
}

// Play and Stop reach every system below, shown or hidden; the parent is alive while any
// of them has particles in flight.
TEST_F(ParticleEmissionTest, ChildSystemsFollowPlayStopAndClear) {
    Testing::TemplateTreeBuilder tree{"Confetti"};
    // None of these plays on awake, so any emission below comes from an explicit Play. Lifetime is
    // both ends of the range, which makes every death predictable.
    const auto emitter = [](float rate, float lifetime) {
        return Testing::QuietEmitter({{"_playOnAwake", {false}},
                                      {"_rateOverTime", {rate}},
                                      {"_startLifetime", {Vec2{lifetime, lifetime}}}});
    };
    tree.AddComponent("", "ParticleSystem", emitter(10.0f, 0.5f));
    tree.AddComponent("Sparks", "ParticleSystem", emitter(20.0f, 0.5f));
    tree.AddComponent("Sparks/Glitter", "ParticleSystem", emitter(40.0f, 2.0f));
    // Inactive in the template itself, so this system is hidden from the moment it is
    // instantiated.
    tree.At("Hidden").active = false;
    tree.AddComponent("Hidden", "ParticleSystem", emitter(10.0f, 0.5f));
    Platform::SceneObject& root = scene.Instantiate(*tree.Build());
    auto& parent = *root.GetComponent<Platform::ParticleSystem>();
    auto& sparks = *root.GetTransform()
                        .Find("Sparks")
                        ->GetSceneObject()
                        .GetComponent<Platform::ParticleSystem>();
    auto& glitter = *root.GetTransform()
                         .Find("Sparks/Glitter")
                         ->GetSceneObject()
                         .GetComponent<Platform::ParticleSystem>();
    auto& hidden = *root.GetTransform()
                        .Find("Hidden")
                        ->GetSceneObject()
                        .GetComponent<Platform::ParticleSystem>();

    sparks.Play();
    EXPECT_FALSE(parent.IsPlaying()) << "a child's Play does not reach up";
    EXPECT_TRUE(glitter.IsPlaying());
    // Stopped before a frame has run, so no particle was born and the counts below start from
    // zero.
    sparks.Stop();

    parent.Play();
    for (const auto* system : {&parent, &sparks, &glitter, &hidden}) {
        EXPECT_TRUE(system->IsPlaying());
    }
    // Half a second gives 10, 20 and 40 a second their 5, 10 and 20 particles, and none has yet
    // reached even the shorter 0.5 s life.
    RunFrames(30);
    EXPECT_EQ(parent.ParticleCount(), 5);
    EXPECT_EQ(sparks.ParticleCount(), 10);
    EXPECT_EQ(glitter.ParticleCount(), 20);
    EXPECT_EQ(hidden.ParticleCount(), 0) << "hidden, so not simulated";

    parent.Stop();
    for (const auto* system : {&parent, &sparks, &glitter, &hidden}) {
        EXPECT_FALSE(system->IsPlaying());
    }
    // One more second outlasts every 0.5 s life. Glitter's oldest is then about 1.5 s into its 2
    // s, so all 20 remain.
    RunFrames(60);
    EXPECT_EQ(parent.ParticleCount(), 0);
    EXPECT_EQ(sparks.ParticleCount(), 0);
    EXPECT_EQ(glitter.ParticleCount(), 20) << "longer lives carry on after the stop";
    // The parent has no particles of its own left, so only Glitter, two levels down, keeps it
    // alive.
    EXPECT_TRUE(parent.IsAlive());

    parent.Clear();
    EXPECT_EQ(glitter.ParticleCount(), 0);
    EXPECT_FALSE(parent.IsAlive());
}

}  // namespace
