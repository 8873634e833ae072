/*
 * Runs a live spawner in a test scene and checks its two ways of making copies: a timed run that
 * takes stored positions in order, and a button call that places everything at once by sampling,
 * box or ring. Tests place a spawner from a template, call it, step frames at 60 to the second and
 * then read its list of copies. Expected random layouts are replayed by setting the shared random
 * seed again before a second sampling. Captured log lines show whether a shortfall was reported.
 */
#include "enemies/UnitSpawner.h"
#include "platform/view/DebugShapes.h"

#include "enemies/EnemyUnit.h"
#include "enemies/FormationBox.h"
#include "enemies/FormationRadial.h"
#include "enemies/PoissonDiscSampling.h"
#include "platform/diagnostics/DebugLog.h"
#include "platform/maths/Random.h"
#include "platform/time/Easing.h"
#include "tests/enemies/SpawnerTestSupport.h"
#include "tests/flow/FlowTestSupport.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using EnemyTesting::GroundPoints;
using EnemyTesting::MakeEnemy;
using EnemyTesting::SpawnerSetup;
using Platform::Ref;
using Platform::RoutineHandle;
using Platform::SceneObject;
using Platform::Transform;
using Platform::Vec2;
using Platform::Vec3;
using Skyhoist::UnitSpawner;
using ::testing::HasSubstr;
using Testing::VecNear;

// Ends as soon as it runs; its use is to take up a routine id.
Platform::Routine Nothing() { co_return; }

// Routine ids are handed out in order, so the run a call has just started is the one
// before a probe started straight after it.
RoutineHandle RunJustStartedBy(Platform::Component& owner) {
    // Call this before anything else starts a routine. If the spawn run got id 7, the probe gets 8
    // and 8 - 1 leads back to the run.
    return {owner.StartRoutine(Nothing()).id - 1};
}

// Stored points are flat: their y becomes the world's z, and the height is 0.
Vec3 OnGround(Vec2 point) { return {point.x, 0.0f, point.y}; }

class UnitSpawnerTest : public Testing::SceneTest {
protected:
    // A frame has passed, as when a level's first frame enters its first waypoint.
    UnitSpawnerTest() {
        // A fixed seed makes each test draw the same random numbers whatever ran before it.
        Platform::Random::Seed(11);
        RunFrame();
    }

    // Takes the setup by value because a missing unit is filled in with a default enemy here. The
    // spawner returned belongs to the scene and lasts as long as its object does.
    UnitSpawner& Place(SpawnerSetup setup) {
        if (!setup.unit) {
            setup.unit = MakeEnemy();
        }
        return *scene.Instantiate(*EnemyTesting::MakeSpawner(setup)).GetComponent<UnitSpawner>();
    }

    static std::size_t Made(const UnitSpawner& spawner) { return spawner.SpawnObjectList().size(); }
    static Transform& CopyAt(const UnitSpawner& spawner, std::size_t index) {
        return spawner.SpawnObjectList().at(index)->GetTransform();
    }
    static Transform& ReferenceOf(const UnitSpawner& spawner) {
        return *spawner.GetTransform().Find("Reference");
    }

    // Members are built before the constructor body runs, so the capture also covers the first
    // frame. Tests that expect no lines rely on that frame being silent.
    Platform::DebugLog::Capture log;
};

// Delay and spacing are in seconds and the expected results in frames, at 60 frames a second: a
// spacing of 0.25 is 15 frames.
struct TimingCase {
    const char* name;
    float delay;
    float spacing;
    std::vector<int> copyFrames;  // frames after the call; 0 is inside the call
    int endFrame;
};

class SpawnTimingTest : public UnitSpawnerTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(SpawnTimingTest, CopiesComeOnTheirFramesAndTheRunEndsOneSpacingAfterTheLast) {
    const TimingCase& c = GetParam();
    UnitSpawner& spawner = Place({.amount = 5, .positions = GroundPoints(5)});
    EXPECT_EQ(spawner.SpawnObjects(c.spacing, c.delay), 5);
    const RoutineHandle run = RunJustStartedBy(spawner);

    // Copies made inside the call itself are recorded as frame 0, before any frame has run.
    std::vector<int> copyFrames(Made(spawner), 0);
    int endFrame = -1;
    // Runs 30 frames past the expected end, so that a surplus copy or a late end shows up as a
    // mismatch.
    for (int frame = 1; frame <= c.endFrame + 30; ++frame) {
        RunFrame();
        // Growing the list stamps each new copy with the current frame and leaves earlier entries
        // alone: {0} becomes {0, 15} when the second copy appears on frame 15. Two copies in one
        // frame would both get its number.
        copyFrames.resize(Made(spawner), frame);
        // Keeps the first frame on which the run is over; -1 remains if it never ends in the time
        // given.
        if (endFrame < 0 && !scene.Routines().IsRunning(run)) {
            endFrame = frame;
        }
    }
    EXPECT_EQ(copyFrames, c.copyFrames);
    EXPECT_EQ(endFrame, c.endFrame);
}

// EnemyPace as an example: 0.5 s of delay puts the first copy on frame 30, four gaps of 15 put the
// fifth on 90, and one more spacing ends the run on 105. NoSpacing still makes one copy a frame,
// not all five in the call.
INSTANTIATE_TEST_SUITE_P(
    Paces, SpawnTimingTest,
    ::testing::Values(TimingCase{"NoDelay", 0.0f, 0.25f, {0, 15, 30, 45, 60}, 75},
                      TimingCase{"EnemyPace", 0.5f, 0.25f, {30, 45, 60, 75, 90}, 105},
                      TimingCase{"SquadMemberPace", 0.25f, 1.0f, {15, 75, 135, 195, 255}, 315},
                      // 45 frame steps add up to a hair under 0.75 s in floats.
                      TimingCase{"LongDelay", 0.75f, 0.25f, {45, 60, 75, 90, 105}, 120},
                      TimingCase{"NoSpacing", 0.0f, 0.0f, {0, 1, 2, 3, 4}, 5}),
    FlowTesting::CaseName{});

TEST_F(UnitSpawnerTest, AmountThreeTakesTheFirstThreeStoredPointsInOrder) {
    const std::vector<Vec2> points = GroundPoints(10);
    UnitSpawner& spawner = Place({.amount = 3, .positions = points});
    EXPECT_EQ(spawner.SpawnObjects(), 3);
    // More frames than three copies need, so a fourth taken from the seven spare points would be
    // seen.
    RunFrames(10);
    ASSERT_EQ(Made(spawner), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(VecNear(CopyAt(spawner, i).GetPosition(), OnGround(points[i]))) << i;
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(UnitSpawnerTest, CopiesStandAtTheReferencePlusTheirPointAsUnturnedChildrenOfTheSpawner) {
    UnitSpawner& spawner = Place({.amount = 1, .positions = std::vector{Vec2{1.5f, -2.0f}}});
    // The spawner's own object stands elsewhere and is turned: only the reference places.
    Transform& own = spawner.GetTransform();
    own.SetPositionAndRotation({-3.0f, 1.0f, 0.0f}, Platform::EulerDegrees({0.0f, 90.0f, 0.0f}));
    ReferenceOf(spawner).SetPosition({10.0f, 0.0f, 5.0f});

    spawner.SpawnObjects();
    ASSERT_EQ(Made(spawner), 1u);
    const Transform& copy = CopyAt(spawner, 0);
    // The reference at (10, 0, 5) plus the point (1.5, -2) gives x = 11.5 and z = 3. Height 0 is
    // the reference's; the spawner itself stands at 1.
    EXPECT_TRUE(VecNear(copy.GetPosition(), {11.5f, 0.0f, 3.0f}));
    // The parent is turned by 90 degrees, so an identity rotation shows that its turn is not
    // passed on to the copy.
    EXPECT_TRUE(Testing::SameRotation(copy.GetRotation(), Platform::Quat{1.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(copy.GetParent(), &own);
}

TEST_F(UnitSpawnerTest, ACopyGrowsFromHalfItsScaleToFullInOneSecondOnAnElasticCurve) {
    UnitSpawner& spawner =
        Place({.unit = MakeEnemy(Vec3{2.0f}), .amount = 1, .positions = GroundPoints(1)});
    spawner.SpawnObjects();
    const Transform& copy = CopyAt(spawner, 0);
    // Half of the authored scale 2, set inside the call, before a frame can show the copy at full
    // size.
    EXPECT_EQ(copy.GetLocalScale(), Vec3{1.0f});

    bool overshot = false;
    bool cameBackBelow = false;
    // Stops at frame 59, as the last frame is checked below for the exact scale and not for a near
    // one.
    for (int frame = 1; frame < 60; ++frame) {
        RunFrame();
        const float progress = static_cast<float>(frame) / 60.0f;
        // The scale goes from 1 to 2, a change of 1, so the eased progress is added to the start
        // as it is.
        const float expected = 1.0f + Platform::Eased(Platform::Ease::OutElastic, progress);
        ASSERT_TRUE(VecNear(copy.GetLocalScale(), Vec3{expected})) << "frame " << frame;
        overshot = overshot || copy.GetLocalScale().x > 2.0f;
        cameBackBelow = cameBackBelow || (overshot && copy.GetLocalScale().x < 2.0f);
    }
    EXPECT_TRUE(overshot && cameBackBelow) << "an elastic curve swings about its end";
    RunFrame();
    EXPECT_EQ(copy.GetLocalScale(), Vec3{2.0f});
}

// The count really made is the smaller of the amount asked for and the positions stored: 5 asked
// with 2 stored gives 2.
struct CountCase {
    const char* name;
    int amount;
    int stored;
    int reallyMade;
};

class ReallyMadeCountTest : public UnitSpawnerTest,
                            public ::testing::WithParamInterface<CountCase> {};

TEST_P(ReallyMadeCountTest, ReportsTheCopiesItWillMakeAndLogsAShortfall) {
    const CountCase& c = GetParam();
    UnitSpawner& spawner =
        Place({.name = "Short Spawner", .amount = c.amount, .positions = GroundPoints(c.stored)});
    // The count is returned at once, though with a delay of 0.5 s no copy exists yet. A caller can
    // rely on it before the run has made anything.
    EXPECT_EQ(spawner.SpawnObjects(0.25f, 0.5f), c.reallyMade);
    // 30 frames of delay and 15 for each unit asked for, not for each one made. With 5 asked and 2
    // stored that is 105 frames, long enough for unwanted extra copies to appear.
    RunFrames(30 + 15 * c.amount);
    EXPECT_EQ(Made(spawner), static_cast<std::size_t>(c.reallyMade));
    EXPECT_EQ(spawner.SpawnPositionList(), GroundPoints(c.stored)) << "a stored list is kept";
    if (c.reallyMade < c.amount) {
        // One line for the whole call, not one for each missing copy.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_THAT(log.Lines()[0], HasSubstr("Short Spawner"));
    } else {
        EXPECT_TRUE(log.Lines().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Amounts, ReallyMadeCountTest,
                         ::testing::Values(CountCase{"MorePositions", 3, 10, 3},
                                           CountCase{"AsManyPositions", 5, 5, 5},
                                           CountCase{"FewerPositions", 5, 2, 2},
                                           CountCase{"EmptyList", 4, 0, 0}),
                         FlowTesting::CaseName{});

// Positions are authored, never made up at game time: a spawner whose data leaves
// the list out has an empty one, however roomy its sampling region.
TEST_F(UnitSpawnerTest, WhileDebugShapesShowItDrawsItsRegionAndItsPointsBlackToRed) {
    UnitSpawner& spawner = Place({.positions = GroundPoints(2),
                                  .fields = {{"_sampleRadius", {1.0f}},
                                             {"_sampleRegionSize", {Vec2{4.0f, 6.0f}}},
                                             {"_offsetPivot", {Vec2{1.0f, -1.0f}}}}});
    // Moved away from the origin, so that shapes drawn without regard to the reference would miss
    // their expected places.
    ReferenceOf(spawner).SetPosition({10.0f, 0.0f, 5.0f});
    RunFrame();
    EXPECT_TRUE(Platform::DebugShapes::Spheres().empty()) << "nothing while they are hidden";

    Platform::DebugShapes::SetDrawing(true);
    RunFrame();
    const auto boxes = Platform::DebugShapes::WireBoxes();
    const auto spheres = Platform::DebugShapes::Spheres();
    ASSERT_EQ(boxes.size(), 1u);
    // Reference plus pivot offset: x is 10 + 1 and z is 5 - 1. The region's 4 by 6 becomes the
    // box's width and depth, with a thin height of 0.1.
    EXPECT_EQ(boxes[0].center, (Vec3{11.0f, 0.0f, 4.0f}));
    EXPECT_EQ(boxes[0].size, (Vec3{4.0f, 0.1f, 6.0f}));
    ASSERT_EQ(spheres.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The pivot offset moves the box but not the spheres, which stand at the reference plus
        // the stored point alone.
        EXPECT_TRUE(
            VecNear(spheres[i].center, Vec3{10.0f, 0.0f, 5.0f} + OnGround(GroundPoints(2)[i])))
            << i;
        // Half the sample radius of 1, so spheres of points exactly one radius apart just touch.
        EXPECT_EQ(spheres[i].radius, 0.5f);
    }
    // Red is the index divided by the number of points: 0 / 2 for the first and 1 / 2 for the
    // second. The last sphere therefore stays short of full red.
    EXPECT_EQ(spheres[0].color, (Platform::Color{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(spheres[1].color, (Platform::Color{0.5f, 0.0f, 0.0f, 1.0f}));
    // The switch is shared by the whole program and not held by this scene, so it is turned off
    // again for the tests that follow.
    Platform::DebugShapes::SetDrawing(false);
}

TEST_F(UnitSpawnerTest, WithoutAStoredListItSamplesNothingAndSpawnsNothing) {
    // The region is given room for samples, so a count of 0 cannot be put down to a lack of space.
    UnitSpawner& spawner = Place(
        {.name = "Unplaced Spawner", .amount = 4, .fields = {{"_sampleRegionSize", {Vec2{5.0f}}}}});
    EXPECT_EQ(spawner.SpawnObjects(0.25f, 0.5f), 0);
    // Two seconds, well past the delay of 0.5 s, so a copy that was merely late would be caught.
    RunFrames(120);
    EXPECT_EQ(Made(spawner), 0u);
    EXPECT_TRUE(spawner.SpawnPositionList().empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("Unplaced Spawner"));
    EXPECT_THAT(log.Lines()[0], HasSubstr("spawning 0"));
}

TEST_F(UnitSpawnerTest, AHiddenSpawnerStartsNoRunAndReportsNoCopies) {
    UnitSpawner& spawner = Place({.amount = 2, .positions = GroundPoints(2)});
    // Hidden before the call: the refusal has to come from the call itself and show in its return
    // value.
    spawner.GetSceneObject().SetActive(false);
    EXPECT_EQ(spawner.SpawnObjects(), 0);
    // Shown again for a few frames to prove that the call was dropped and not put off until the
    // spawner came back.
    spawner.GetSceneObject().SetActive(true);
    RunFrames(5);
    EXPECT_EQ(Made(spawner), 0u);
}

TEST_F(UnitSpawnerTest, HidingTheSpawnerEndsItsRunForGood) {
    UnitSpawner& spawner = Place({.amount = 5, .positions = GroundPoints(5)});
    spawner.SpawnObjects(0.25f, 0.0f);
    // With no delay and 15 frames of spacing, copies come inside the call and on frame 15, which
    // makes two.
    RunFrames(15);
    ASSERT_EQ(Made(spawner), 2u);

    spawner.GetSceneObject().SetActive(false);
    RunFrames(30);
    spawner.GetSceneObject().SetActive(true);
    // The three copies still owed would need about 45 frames, so 90 would reveal a run that
    // resumed or started over.
    RunFrames(90);
    EXPECT_EQ(Made(spawner), 2u);
}

TEST_F(UnitSpawnerTest, KnowsItsOwnCopiesOnlyAndKeepsThemOnceDefeated) {
    UnitSpawner& mine = Place({.name = "Mine", .amount = 2, .positions = GroundPoints(2)});
    UnitSpawner& other = Place({.name = "Other", .amount = 1, .positions = GroundPoints(1)});
    // Has a position but is not told to spawn, which covers the question asked of an empty list.
    const UnitSpawner& idle = Place({.name = "Idle", .amount = 1, .positions = GroundPoints(1)});
    mine.SpawnObjects();
    other.SpawnObjects();
    RunFrames(2);
    SceneObject& own = *mine.SpawnObjectList().at(0);
    const SceneObject& foreign = *other.SpawnObjectList().at(0);

    EXPECT_TRUE(mine.IsContainObject(own));
    EXPECT_FALSE(mine.IsContainObject(foreign));
    EXPECT_FALSE(other.IsContainObject(own));
    EXPECT_FALSE(idle.IsContainObject(own));
    EXPECT_FALSE(mine.IsContainObject(mine.GetSceneObject()));

    // Defeat leaves the copy in its spawner's list, so whoever handles a defeated enemy can still
    // find out which spawner it came from.
    own.GetComponent<Skyhoist::EnemyUnit>()->DefeatNow();
    EXPECT_TRUE(mine.IsContainObject(own));
}

TEST_F(UnitSpawnerTest, GeneratePositionStoresFreshSamplesOfTheAuthoredRegion) {
    UnitSpawner& spawner = Place({.positions = GroundPoints(3),
                                  .fields = {{"_sampleRadius", {0.3f}},
                                             {"_sampleRegionSize", {Vec2{4.0f, 2.0f}}},
                                             {"_offsetPivot", {Vec2{1.0f, -1.0f}}},
                                             {"_startXNormal", {-1.0f}},
                                             {"_startYNormal", {0.5f}}}});
    Platform::Random::Seed(5);
    spawner.GeneratePosition();
    // Set again to the same seed, so the direct call below draws the very numbers the spawner
    // drew. Another random draw between seeding and sampling would break the match.
    Platform::Random::Seed(5);
    const auto expected = ProjectHelper::PoissonDiscSampling::GeneratePoints(
        0.3f, {4.0f, 2.0f}, {-1.0f, 0.5f}, {1.0f, -1.0f}, 30, UnitSpawner::MaxSpawnAmount);
    // Sampling returns an optional; this check keeps a missing result from being compared as if it
    // were a list.
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(spawner.SpawnPositionList(), expected);
    // Generating positions changes the stored list alone and makes no units.
    EXPECT_EQ(Made(spawner), 0u);
}

enum class Layout { Sampled, Box, Ring, Nothing };

// The two flags and the amount go in; the layout names the mode that should win.
struct ButtonCase {
    const char* name;
    bool sampling;
    bool box;
    int amount;
    Layout layout;
};

class SpawnButtonTest : public UnitSpawnerTest, public ::testing::WithParamInterface<ButtonCase> {
protected:
    // Where the copies should stand, from the same layouts worked out here.
    static std::vector<Vec3> ExpectedPoints(const ButtonCase& c, const UnitSpawner& spawner) {
        std::vector<Vec3> points;
        if (c.layout == Layout::Sampled) {
            for (Vec2 p : spawner.SpawnPositionList()) {
                points.push_back(OnGround(p));
            }
            // Sampling may store more points than the amount, and only the first ones get a copy.
            // The minimum keeps resize from padding a short list with points at the origin.
            points.resize(std::min(points.size(), static_cast<std::size_t>(c.amount)));
        } else if (c.layout == Layout::Box) {
            Skyhoist::FormationBox box;
            box.InitializeFormation(c.amount);
            for (const Vec3& point : box.EvaluatePoints()) {
                points.push_back(point);
            }
        } else if (c.layout == Layout::Ring) {
            Skyhoist::FormationRadial ring;
            ring.InitializeFormation(c.amount);
            for (const Vec3& point : ring.EvaluatePoints()) {
                points.push_back(point);
            }
        }
        return points;
    }
};

TEST_P(SpawnButtonTest, PlacesEveryCopyAtOnceByTheFirstModeThatApplies) {
    const ButtonCase& c = GetParam();
    const std::vector<Vec2> stored = GroundPoints(3);
    UnitSpawner& spawner = Place({.amount = c.amount,
                                  .positions = stored,
                                  .referencePosition = {10.0f, 0.0f, 5.0f},
                                  .fields = {{"_isSpawnByPoissonDiscSampling", {c.sampling}},
                                             {"_isSpawnInFormationBox", {c.box}},
                                             {"_sampleRegionSize", {Vec2{3.0f}}}}});
    Platform::Random::Seed(9);
    spawner.SpawnObjectsByButton();

    if (c.layout == Layout::Sampled) {
        // Replays the sampling from the same seed, which proves the stored list before the
        // expected positions are taken from it.
        Platform::Random::Seed(9);
        EXPECT_EQ(spawner.SpawnPositionList(),
                  ProjectHelper::PoissonDiscSampling::GeneratePoints(0.5f, Vec2{3.0f}, {}, {}, 30,
                                                                     UnitSpawner::MaxSpawnAmount));
    } else {
        // The formation modes work out their own points and leave the authored list as it was.
        EXPECT_EQ(spawner.SpawnPositionList(), stored);
    }
    const std::vector<Vec3> expected = ExpectedPoints(c, spawner);
    // Makes sure that a mode meant to place units has points to compare; with none, the loop below
    // would pass without checking anything.
    EXPECT_EQ(expected.empty(), c.layout == Layout::Nothing);
    ASSERT_EQ(Made(spawner), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Vec3 position = CopyAt(spawner, i).GetPosition();
        EXPECT_TRUE(VecNear(position, Vec3{10.0f, 0.0f, 5.0f} + expected[i])) << i;
    }
}

// Sampling wins over the box when both flags are set, and the ring is what remains when neither
// is. NoAmount has sampling on but still expects the stored list unchanged, so an amount of 0 must
// stop the call before it samples.
INSTANTIATE_TEST_SUITE_P(Modes, SpawnButtonTest,
                         ::testing::Values(ButtonCase{"Sampling", true, false, 4, Layout::Sampled},
                                           ButtonCase{"SamplingBeforeBox", true, true, 4,
                                                      Layout::Sampled},
                                           ButtonCase{"Box", false, true, 6, Layout::Box},
                                           ButtonCase{"Ring", false, false, 5, Layout::Ring},
                                           ButtonCase{"NoAmount", true, false, 0, Layout::Nothing}),
                         FlowTesting::CaseName{});

TEST_F(UnitSpawnerTest, ClearSpawnedListDestroysEveryCopyAtOnce) {
    UnitSpawner& spawner = Place({.amount = 3, .positions = GroundPoints(3)});
    spawner.SpawnObjects();
    RunFrames(3);
    // A list of its own, since the spawner's is emptied below. The references in it read as null
    // once their objects are gone.
    const std::vector<Ref<SceneObject>> copies = spawner.SpawnObjectList();
    ASSERT_EQ(copies.size(), 3u);

    spawner.ClearSpawnedList();
    EXPECT_TRUE(spawner.SpawnObjectList().empty());
    for (const Ref<SceneObject>& copy : copies) {
        // No frame runs after the clearing, so the copies must be destroyed within the call and
        // not at the end of a frame.
        EXPECT_EQ(copy.Get(), nullptr);
    }
    EXPECT_EQ(spawner.GetTransform().ChildCount(), 1) << "only the reference is left";
}

TEST_F(UnitSpawnerTest, DestroySpawnedEnemiesAlsoClearsWhatHangsUnderTheReference) {
    UnitSpawner& spawner = Place({.amount = 2, .positions = GroundPoints(2)});
    spawner.SpawnObjects();
    RunFrames(2);
    const Ref<SceneObject> copy = spawner.SpawnObjectList().at(0);
    // Not made by the spawner and so not in its list; it can be reached only by clearing the
    // children of the reference.
    const Ref<SceneObject> leftover = scene.CreateObject("Leftover", &ReferenceOf(spawner));

    spawner.DestroySpawnedEnemiesByButton();
    EXPECT_TRUE(spawner.SpawnObjectList().empty());
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(leftover.Get(), nullptr);
    // The reference itself survives while its children go, so the spawner still has a point to
    // place later copies around.
    EXPECT_EQ(ReferenceOf(spawner).ChildCount(), 0);
}

}  // namespace
