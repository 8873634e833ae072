/*
 * Follows a camera impulse from the source component that fires it to the scene's service, which
 * holds recent ones in a ring, and to a static observer told of the same fire. The firing cases
 * build their source through a template, so field values arrive by instantiation, and then read
 * the service. Two cases go without a live source: one evaluates hand-built impulses at chosen
 * times and places, the other loads a bad template and reads the error. The observer outlives a
 * single fixture unless it is removed, so setup and teardown have to pair up.
 */
#include "platform/data/TemplateLibrary.h"
#include "platform/view/CameraImpulseSource.h"
#include "platform/view/CameraImpulses.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemplateTreeBuilder.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Platform::CameraImpulse;
using Platform::CameraImpulses;
using Platform::CameraImpulseSource;
using Platform::Vec3;

struct Heard {
    const CameraImpulseSource* source;
    CameraImpulse impulse;
};

class CameraImpulseTest : public Testing::SceneTest {
protected:
    // The observer lambda captures nothing, so it finds the running test's list through this
    // pointer. It has to stay valid for as long as the observer is set.
    static inline std::vector<Heard>* heard = nullptr;

    CameraImpulseTest() {
        heard = &fires;
        CameraImpulses::SetObserver(
            [](const CameraImpulseSource& source, const CameraImpulse& impulse) {
                heard->push_back({&source, impulse});
            });
    }
    ~CameraImpulseTest() override {
        // Removed before the pointer is cleared, so no fire can reach the lambda and push through
        // null.
        CameraImpulses::SetObserver(nullptr);
        heard = nullptr;
    }

    // Places the source on a child at (4, 0, 2), which is the position a fire is expected to
    // carry. Fields that are not passed keep the component's defaults.
    CameraImpulseSource& MakeSource(
        std::vector<std::pair<std::string, Platform::FieldValue>> fields) {
        Testing::TemplateTreeBuilder tree{"Building"};
        tree.Place("Cell", {4.0f, 0.0f, 2.0f});
        tree.AddComponent("Cell", "CameraImpulseSource", std::move(fields));
        Platform::SceneObject& copy = scene.Instantiate(*tree.Build());
        return *copy.GetComponentInChildren<CameraImpulseSource>();
    }

    CameraImpulses& Impulses() { return scene.GetService<CameraImpulses>(); }

    std::vector<Heard> fires;
};

TEST_F(CameraImpulseTest, AFireIsRecordedWithItsShapeAndHeardByTheObserver) {
    CameraImpulseSource& source = MakeSource({{"_strength", {2.5f}},
                                              {"_duration", {0.4f}},
                                              {"_direction", {Vec3{0.0f, 0.0f, -3.0f}}},
                                              {"_frequency", {0.0f}},
                                              {"_dissipationDistance", {20.0f}}});
    // Moves the clock off its start, so a recorded time left at zero would not match it.
    RunFrames(3);
    source.Fire();

    ASSERT_EQ(Impulses().Count(), 1u);
    const CameraImpulse& held = Impulses().Recent(0);
    EXPECT_DOUBLE_EQ(held.time, engine.Clock().Time());
    EXPECT_TRUE(Testing::VecNear(held.position, Vec3{4.0f, 0.0f, 2.0f}));
    // The authored length of 3 is dropped and not folded into the strength, which stays 2.5 below.
    EXPECT_TRUE(Testing::VecNear(held.direction, Vec3{0.0f, 0.0f, -1.0f})) << "normalised";
    EXPECT_EQ(held.strength, 2.5f);
    EXPECT_EQ(held.duration, 0.4f);
    EXPECT_EQ(held.frequency, 0.0f);
    EXPECT_EQ(held.dissipationDistance, 20.0f);
    EXPECT_EQ(source.FireCount(), 1);

    ASSERT_EQ(fires.size(), 1u);
    EXPECT_EQ(fires[0].source, &source);
    EXPECT_EQ(fires[0].impulse.strength, 2.5f);
}

TEST_F(CameraImpulseTest, AForceScalesTheStrengthAndAnEmptyOneStillFires) {
    struct Case {
        float force;
        float strength;
    };
    // Force multiplies the authored 1.5, so 2 gives 3. NaN and infinity count as no force: they
    // give strength 0, yet still record, notify and raise the fire count to 4.
    const Case cases[] = {
        {2.0f, 3.0f},
        {0.0f, 0.0f},
        {std::nanf(""), 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
    };
    CameraImpulseSource& source = MakeSource({{"_strength", {1.5f}}});
    for (const Case& c : cases) {
        source.FireWithForce(c.force);
        EXPECT_EQ(Impulses().Recent(0).strength, c.strength) << c.force;
        EXPECT_EQ(fires.back().impulse.strength, c.strength) << c.force;
    }
    EXPECT_EQ(source.FireCount(), 4);
}

TEST_F(CameraImpulseTest, TheRingKeepsTheLatestAndCountsEveryFire) {
    CameraImpulseSource& source = MakeSource({});
    // Three more than the ring holds. Shot i has strength i, as the default strength is 1, so each
    // entry tells which shot it was. The oldest survivor is (Capacity + 3) - (Capacity - 1) = 4.
    const int fired = static_cast<int>(CameraImpulses::Capacity) + 3;
    for (int i = 1; i <= fired; ++i) {
        source.FireWithForce(static_cast<float>(i));
    }
    ASSERT_EQ(Impulses().Count(), CameraImpulses::Capacity);
    EXPECT_EQ(Impulses().FiredCount(), fired);
    EXPECT_EQ(Impulses().Recent(0).strength, static_cast<float>(fired));
    EXPECT_EQ(Impulses().Recent(CameraImpulses::Capacity - 1).strength, 4.0f)
        << "the three oldest were overwritten";
    // The observer has no such limit and hears the overwritten shots too.
    EXPECT_EQ(fires.size(), static_cast<std::size_t>(fired));
}

TEST_F(CameraImpulseTest, AShakeSwingsFadesAndFallsOffWithDistance) {
    CameraImpulse kick;
    kick.time = 10.0;
    kick.position = {0.0f, 0.0f, 0.0f};
    kick.direction = {1.0f, 0.0f, 0.0f};
    kick.strength = 2.0f;
    kick.duration = 0.5f;
    kick.frequency = 0.0f;
    kick.dissipationDistance = 10.0f;
    // Differs from the kick in frequency alone. Frequency 0 means no swing, so the kick shows fade
    // and distance by themselves.
    CameraImpulse swing = kick;
    swing.frequency = 2.0f;  // a full swing every half second

    struct Case {
        const char* name;
        const CameraImpulse& impulse;
        double time;
        Vec3 at;
        float offset;  // along x
    };
    // Fade is the square of the time left: halfway, 2 * 0.5 * 0.5 = 0.5. Distance 5 of 10 halves
    // the strength to 1. At two swings a second, 0.25 s is half a swing, which turns that 0.5 into
    // -0.5, and 0.125 s is a quarter swing, where the offset crosses zero.
    const Case cases[] = {
        {"at the start, at the source", kick, 10.0, Vec3{0.0f}, 2.0f},
        {"halfway through: a quarter", kick, 10.25, Vec3{0.0f}, 0.5f},
        {"over", kick, 10.5, Vec3{0.0f}, 0.0f},
        {"not yet begun", kick, 9.9, Vec3{0.0f}, 0.0f},
        {"halfway out", kick, 10.0, Vec3{0.0f, 5.0f, 0.0f}, 1.0f},
        {"out of reach", kick, 10.0, Vec3{0.0f, 0.0f, 12.0f}, 0.0f},
        {"swung back at half a swing", swing, 10.25, Vec3{0.0f}, -0.5f},
        {"level at a quarter swing", swing, 10.125, Vec3{0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Testing::VecNear(c.impulse.OffsetAt(c.time, c.at), Vec3{c.offset, 0.0f, 0.0f}))
            << c.name;
    }
}

TEST_F(CameraImpulseTest, TheShakeAtAListenerSumsTheHeldImpulses) {
    CameraImpulseSource& near = MakeSource({{"_frequency", {0.0f}}, {"_strength", {1.0f}}});
    CameraImpulseSource& strong = MakeSource({{"_frequency", {0.0f}}, {"_strength", {3.0f}}});
    near.Fire();
    strong.Fire();
    const Vec3 at = near.GetTransform().GetPosition();
    // No frame runs between the fires and this reading, and both sources share one place, so
    // neither fade nor distance reduces the sum: 1 + 3 = 4 along the default direction, up. Ten
    // seconds later both have run out.
    const double now = engine.Clock().Time();
    EXPECT_TRUE(Testing::VecNear(Impulses().ShakeAt(now, at), Vec3{0.0f, 4.0f, 0.0f}));
    EXPECT_TRUE(Testing::VecNear(Impulses().ShakeAt(now + 10.0, at), Vec3{0.0f}));
}

TEST_F(CameraImpulseTest, ADirectionOfZeroIsBadData) {
    Testing::TempAssets assets;
    assets.Write("cell.json", R"({"name": "Cell", "components": [
        {"type": "CameraImpulseSource", "_direction": [0, 0, 0]}]})");
    Platform::TemplateLibrary library{assets.Root()};
    try {
        library.Load("cell.json");
        // Reached only if the load returns normally; without it a missing error would pass
        // unnoticed.
        ADD_FAILURE() << "loaded";
    } catch (const Platform::DataError& error) {
        EXPECT_THAT(error.what(),
                    ::testing::HasSubstr("cell.json: object 'Cell': component CameraImpulseSource: "
                                         "field _direction: expected a Vec3"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("a direction, so not zero"));
    }
}

}  // namespace
