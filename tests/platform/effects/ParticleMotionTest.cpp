/*
 * Checks where particles go and how they look: flight under speed and gravity, size and colour
 * over life, births along a moving emitter's path, the cone they leave by, and repeatable
 * randomness. Each test builds emitters through MakeSystem, steps the engine and compares the
 * particles with closed-form or geometric expectations. A system starts playing where it is
 * instantiated, so tests that place the emitter afterwards call Stop and then Play to start again
 * from the new pose.
 */
#include "platform/maths/Random.h"
#include "tests/platform/effects/ParticleTestSupport.h"
#include "tests/support/MathsMatchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace {

using Platform::FieldValue;
using Platform::Vec2;
using Platform::Vec3;

class ParticleMotionTest : public Testing::ParticleTest {};

// One particle of a burst, flying straight out of a cone of angle 0, lands where constant
// acceleration puts it, at any frame rate.
TEST_F(ParticleMotionTest, SpeedAndGravityMoveAParticleAsFreeFlight) {
    struct Case {
        std::string name;
        float speed;
        Vec3 gravity;
        // Given as angles about x, y and z in that order: {0, 90, 0} turns the emitter right and
        // {-90, 0, 0} points it up.
        Vec3 yawPitchRoll;  // of the emitter, degrees
        Vec3 after;         // half a second in, from the emitter
    };
    // Each result is v t + a t² / 2 at t = 0.5. Dropped: -9.8 * 0.25 / 2 = -1.225. Blown sideways:
    // 4 * 0.25 / 2 = 0.5 along x and 2 * 0.5 = 1 along z. Gravity is in world axes, since the
    // upward throw still falls along -y although its emitter is pitched.
    const Case cases[] = {
        {"still", 0.0f, Vec3{0.0f}, Vec3{0.0f}, Vec3{0.0f}},
        {"forward", 4.0f, Vec3{0.0f}, Vec3{0.0f}, Vec3{0.0f, 0.0f, 2.0f}},
        {"turned right", 4.0f, Vec3{0.0f}, Vec3{0.0f, 90.0f, 0.0f}, Vec3{2.0f, 0.0f, 0.0f}},
        {"dropped", 0.0f, Vec3{0.0f, -9.8f, 0.0f}, Vec3{0.0f}, Vec3{0.0f, -1.225f, 0.0f}},
        {"thrown up and falling", 6.0f, Vec3{0.0f, -9.8f, 0.0f}, Vec3{-90.0f, 0.0f, 0.0f},
         Vec3{0.0f, 3.0f - 1.225f, 0.0f}},
        {"blown sideways", 2.0f, Vec3{4.0f, 0.0f, 0.0f}, Vec3{0.0f}, Vec3{0.5f, 0.0f, 1.0f}},
    };
    // The same end point is expected at every rate, so a step must include the a t² / 2 term.
    // Adding only velocity times step would leave an error that grows with the length of the
    // frame.
    for (const float hertz : {30.0f, 60.0f, 120.0f}) {
        for (const Case& c : cases) {
            Platform::ParticleSystem& system =
                MakeSystem({{"_burstCount", {1}},
                            {"_coneAngle", {0.0f}},
                            {"_startSpeed", {Vec2{c.speed, c.speed}}},
                            {"_gravity", {c.gravity}}});
            Platform::Transform& emitter = system.GetTransform();
            emitter.SetPosition({1.0f, 2.0f, 3.0f});
            emitter.SetEulerAngles(c.yawPitchRoll);
            // No frame has run yet, so the first play has not emitted its burst, and the restart
            // still yields exactly one particle.
            system.Stop();
            system.Play();  // from where it now stands
            // 15, 30 or 60 frames, each half a second.
            for (int frame = 0; frame < static_cast<int>(hertz / 2.0f); ++frame) {
                engine.RunFrame(1.0f / hertz);
            }
            ASSERT_EQ(system.ParticleCount(), 1) << c.name;
            const Platform::Particle& particle = system.Particles().front();
            EXPECT_TRUE(Testing::VecNear(particle.position, Vec3{1.0f, 2.0f, 3.0f} + c.after))
                << c.name << " at " << hertz << " Hz";
            scene.DestroyImmediate(system.GetSceneObject());
        }
    }
}

TEST_F(ParticleMotionTest, SizeAndColourFollowTheParticlesLife) {
    // Falls in a straight line from 1 at birth to 0 at the end of life. With a start size of 2 the
    // size is 2 * (1 - age), so 1.5 at a quarter of the 1 s life.
    const Platform::FloatCurve shrink{{{0.0f, 1.0f, -1.0f, -1.0f}, {1.0f, 0.0f, -1.0f, -1.0f}}};
    Platform::ParticleSystem& curved =
        MakeSystem({{"_burstCount", {1}},
                    {"_startLifetime", {Vec2{1.0f, 1.0f}}},
                    {"_startSize", {Vec2{2.0f, 2.0f}}},
                    {"_sizeOverLifetime", {shrink}},
                    {"_startColor", Testing::ColorValue("_startColor", 1.0f, 0.0f, 0.0f, 1.0f)},
                    {"_endColor", Testing::ColorValue("_endColor", 0.0f, 0.0f, 1.0f, 0.0f)}},
                   "Curved");
    // The control: no curve and no colours set, so its size and colour must stay the same while
    // the other particle changes.
    Platform::ParticleSystem& plain = MakeSystem({{"_burstCount", {1}},
                                                  {"_startSize", {Vec2{2.0f, 2.0f}}},
                                                  {"_startLifetime", {Vec2{1.0f, 1.0f}}}},
                                                 "Plain");
    struct Case {
        float seconds;  // of age
        float size;
        Platform::ParticleColor color;
    };
    // Must stay in ascending order of age, because the loop steps by the difference from the case
    // before. The last stops at 0.999 s, as the particle dies at 1 s.
    const Case cases[] = {
        {0.001f, 1.998f, {0.999f, 0.0f, 0.001f, 0.999f}},
        {0.25f, 1.5f, {0.75f, 0.0f, 0.25f, 0.75f}},
        {0.5f, 1.0f, {0.5f, 0.0f, 0.5f, 0.5f}},
        {0.75f, 0.5f, {0.25f, 0.0f, 0.75f, 0.25f}},
        {0.999f, 0.002f, {0.001f, 0.0f, 0.999f, 0.001f}},
    };
    float age = 0.0f;  // frames here are shorter than the longest one the engine takes
    for (const Case& c : cases) {
        // A single frame covers the whole gap, for example 0.249 s from the first case to the
        // second.
        engine.RunFrame(c.seconds - age);
        age = c.seconds;
        ASSERT_EQ(curved.ParticleCount(), 1) << age;
        const Platform::Particle& particle = curved.Particles().front();
        EXPECT_NEAR(particle.size, c.size, 1e-4f) << age;
        EXPECT_NEAR(particle.color.r, c.color.r, 1e-4f) << age;
        EXPECT_NEAR(particle.color.g, c.color.g, 1e-4f) << age;
        EXPECT_NEAR(particle.color.b, c.color.b, 1e-4f) << age;
        EXPECT_NEAR(particle.color.a, c.color.a, 1e-4f) << age;
        EXPECT_EQ(plain.Particles().front().size, 2.0f) << "no curve keeps the start size";
        EXPECT_EQ(plain.Particles().front().color, Platform::ParticleColor{});
    }
}

// World space: particles stay where they were born as the emitter moves on, and those
// born within one step are spread along the emitter's path through it.
TEST_F(ParticleMotionTest, AMovingEmitterLeavesATrail) {
    // 120 a second is two particles for each frame of 1/60 s.
    Platform::ParticleSystem& system = MakeSystem({{"_rateOverTime", {120.0f}}});
    RunFrame();
    system.GetTransform().SetPosition({6.0f, 0.0f, 0.0f});
    // The emitter went from 0 to 6 during this step. Its two births fall halfway and at the end,
    // at x = 3 and x = 6, while the first frame's pair stays at 0.
    RunFrame();
    ASSERT_EQ(system.ParticleCount(), 4);
    float xs[4];
    for (int i = 0; i < 4; ++i) {
        xs[i] = system.Particles()[static_cast<std::size_t>(i)].position.x;
    }
    // Sorted so that the check does not depend on the order in which particles are stored.
    std::sort(std::begin(xs), std::end(xs));
    EXPECT_NEAR(xs[0], 0.0f, 1e-4f);
    EXPECT_NEAR(xs[1], 0.0f, 1e-4f);
    EXPECT_NEAR(xs[2], 3.0f, 1e-3f);
    EXPECT_NEAR(xs[3], 6.0f, 1e-3f);

    // Moved while stopped and played there, as a hit effect is: no trail back.
    system.Stop();
    // Clear drops the four old particles, which would otherwise fail the check at x = 50. Play has
    // to follow the move: it sets the start of the path, and without that births would be spread
    // between 6 and 50.
    system.Clear();
    system.GetTransform().SetPosition({50.0f, 0.0f, 0.0f});
    system.Play();
    RunFrame();
    for (const Platform::Particle& particle : system.Particles()) {
        EXPECT_NEAR(particle.position.x, 50.0f, 1e-3f);
    }
}

TEST_F(ParticleMotionTest, ParticlesLeaveInsideTheConeFromInsideTheRadius) {
    // The pool is set to match the burst, since a full pool would cut it short.
    Platform::ParticleSystem& system = MakeSystem({{"_burstCount", {500}},
                                                   {"_maxParticles", {500}},
                                                   {"_coneAngle", {30.0f}},
                                                   {"_shapeRadius", {0.5f}},
                                                   {"_startSpeed", {Vec2{1.0f, 3.0f}}}});
    system.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
    system.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // forward is +x
    system.Stop();
    system.Play();
    RunFrame();
    ASSERT_EQ(system.ParticleCount(), 500);
    float widest = 0.0f;
    for (const Platform::Particle& particle : system.Particles()) {
        const float speed = glm::length(particle.velocity);
        EXPECT_GE(speed, 1.0f - 1e-4f);
        EXPECT_LE(speed, 3.0f + 1e-4f);
        // Forward is +x, so velocity.x over speed is the cosine of the angle from the axis.
        // Rounding can push it just past 1, where acos gives NaN, hence the clamp.
        const float angle = std::acos(std::clamp(particle.velocity.x / speed, -1.0f, 1.0f));
        widest = std::max(widest, angle * Platform::Rad2Deg);
        // Undoes the one frame flown since the burst, which recovers the birthplace as long as the
        // velocity did not change on the way.
        const Vec3 born = particle.position - particle.velocity * FrameSeconds;
        EXPECT_LE(glm::length(born - Vec3{0.0f, 10.0f, 0.0f}), 0.5f + 1e-4f);
    }
    EXPECT_LE(widest, 30.0f + 1e-3f);
    // With 500 particles some should come close to the 30 degree edge, so an emitter that ignored
    // the angle fails here although it passes the upper bound.
    EXPECT_GT(widest, 25.0f) << "the cone is filled, not just its axis";
}

TEST_F(ParticleMotionTest, TheSameSeedGivesTheSameParticlesAndLeavesTheGameGeneratorAlone) {
    const Testing::ParticleFields wild{{"_rateOverTime", {200.0f}},
                                       {"_coneAngle", {120.0f}},
                                       {"_shapeRadius", {1.0f}},
                                       {"_startSpeed", {Vec2{1.0f, 5.0f}}},
                                       {"_startSize", {Vec2{0.1f, 1.0f}}},
                                       {"_startLifetime", {Vec2{0.2f, 2.0f}}},
                                       {"_randomSeed", {42}}};
    // Seeds, notes the first number, then seeds again, so the next draw from the game's generator
    // must repeat firstDraw unless something drew in between.
    Platform::Random::Seed(99);
    const float firstDraw = Platform::Random::Value();
    Platform::Random::Seed(99);
    Platform::ParticleSystem& first = MakeSystem(wild, "First");
    Platform::ParticleSystem& second = MakeSystem(wild, "Second");
    Testing::ParticleFields other = wild;
    // Replaces the last entry, so _randomSeed has to stay at the end of wild.
    other.back() = {"_randomSeed", {43}};
    Platform::ParticleSystem& third = MakeSystem(other, "Third");
    // Two thirds of a second is longer than the shortest lives of 0.2 s, so the comparison takes
    // in deaths as well as births.
    RunFrames(40);
    EXPECT_EQ(Platform::Random::Value(), firstDraw) << "the particles drew from the game's numbers";

    ASSERT_EQ(first.ParticleCount(), second.ParticleCount());
    ASSERT_GT(first.ParticleCount(), 0);
    bool differs = false;
    for (int i = 0; i < first.ParticleCount(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Compared exactly, with no tolerance: equal seeds and equal steps must repeat the same
        // arithmetic.
        EXPECT_EQ(first.Particles()[index].position, second.Particles()[index].position);
        EXPECT_EQ(first.Particles()[index].size, second.Particles()[index].size);
        // A third system with fewer particles already counts as different, and testing that first
        // keeps the index inside its list.
        differs = differs || i >= third.ParticleCount() ||
                  first.Particles()[index].position != third.Particles()[index].position;
    }
    EXPECT_TRUE(differs) << "another seed gives other particles";
}

}  // namespace
