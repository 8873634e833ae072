/*
 * Checks how a building counts and announces rescues, how a floor works out that it is clear from
 * its cells, and how an empty cell explodes. Buildings are assembled in code, while floors and
 * empty cells are written as JSON, loaded through a TemplateLibrary and instantiated, so the links
 * between their objects are resolved from data. Results are read from channels: a building's are
 * static and shared by all buildings, a floor's belongs to that floor. Explosions are read from
 * the scene's CameraImpulses service as frames are run one by one.
 */
#include "enemies/Building.h"
#include "enemies/Cell.h"
#include "enemies/EmptyCell.h"
#include "enemies/Floor.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/maths/Random.h"
#include "platform/view/CameraImpulses.h"
#include "squad/SquadMember.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Skyhoist::Building;
using Skyhoist::Cell;
using Skyhoist::Floor;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// For fields that link to nothing.
struct NoLinks final : Platform::LinkResolver {
    Platform::SceneObject* Resolve(Platform::NodeLink) const override { return nullptr; }
};

// Everything a building's two shared channels carried while it lived.
struct RescueLog {
    // The channels are static and outlive the test, so the destructor has to unsubscribe; a raise
    // in a later test would otherwise call into a destroyed log.
    RescueLog() {
        Building::UpdateRescueAmount.AddListener<&RescueLog::Amount>(this);
        Building::UpdateRescueResult.AddListener<&RescueLog::Result>(this);
    }
    ~RescueLog() {
        Building::UpdateRescueAmount.RemoveListener<&RescueLog::Amount>(this);
        Building::UpdateRescueResult.RemoveListener<&RescueLog::Result>(this);
    }
    // The channels hold this object's address. A copy would sit at another address and hear
    // nothing.
    RescueLog(const RescueLog&) = delete;
    RescueLog& operator=(const RescueLog&) = delete;

    void Amount(int amount) { amounts.push_back(amount); }
    void Result(bool success) { results.push_back(success); }

    std::vector<int> amounts;
    std::vector<bool> results;
};

class BuildingTest : public Testing::SceneTest {
protected:
    // A building object with `soldiers` active squad members below it, and one inactive
    // one, which is not counted; the building is added last, as the data would make it.
    Building& MakeBuilding(int soldiers, int tolerance) {
        Platform::SceneObject& root = scene.CreateObject("Building");
        for (int i = 0; i < soldiers; ++i) {
            scene.CreateObject("Soldier", &root.GetTransform())
                .AddComponent<Skyhoist::SquadMember>();
        }
        Platform::SceneObject& away = scene.CreateObject("Away", &root.GetTransform());
        away.AddComponent<Skyhoist::SquadMember>();
        away.SetActive(false);
        Building& building = root.AddComponent<Building>();
        const auto* field =
            Platform::ComponentRegistry::Instance().Find("Building")->FindField("_rescueTolerance");
        // Applied after AddComponent, so the building must read its tolerance when it judges and
        // not while it is being added. The field is a plain number, so the resolver only fills the
        // parameter.
        field->Apply(building, {tolerance}, NoLinks{});
        return building;
    }

    // Being a member of the derived fixture, it unsubscribes before the SceneTest base is torn
    // down.
    RescueLog log;
};

struct Verdict {
    int soldiers;
    int tolerance;
    int rescued;
    bool success;
};

TEST_F(BuildingTest, TheVerdictIsASuccessWhileNoMoreThanTheToleranceAreLost) {
    // The cases sit on both sides of the limit. Of 10 soldiers with a tolerance of 3, rescuing 7
    // loses 3 and succeeds, while rescuing 6 loses 4 and fails. With 3 soldiers and a tolerance of
    // 3 even no rescue at all succeeds; with a tolerance of 0, one lost out of 4 is too many.
    for (const Verdict v :
         {Verdict{10, 3, 7, true}, Verdict{10, 3, 6, false}, Verdict{5, 3, 2, true},
          Verdict{5, 3, 1, false}, Verdict{3, 3, 0, true}, Verdict{4, 0, 3, false}}) {
        SCOPED_TRACE(testing::Message() << v.soldiers << " soldiers, tolerance " << v.tolerance
                                        << ", " << v.rescued << " rescued");
        Building& building = MakeBuilding(v.soldiers, v.tolerance);
        ASSERT_EQ(building.SquadMemberCount(), static_cast<std::size_t>(v.soldiers));
        for (int i = 0; i < v.rescued; ++i) {
            building.OnTrappedRescued();
        }
        // Drops the previous case's verdict, since the match below expects exactly one entry.
        log.results.clear();
        building.CalculateRescueResult();
        EXPECT_THAT(log.results, ElementsAre(v.success));
        scene.DestroyImmediate(building.GetSceneObject());
    }
}

TEST_F(BuildingTest, EachRescueRaisesTheCountAndTheLastOneTheSuccess) {
    Building& building = MakeBuilding(3, 3);
    for (int i = 0; i < 3; ++i) {
        building.OnTrappedRescued();
    }
    EXPECT_THAT(log.amounts, ElementsAre(1, 2, 3));
    // The third rescue raised this by itself; CalculateRescueResult has not been called yet.
    EXPECT_THAT(log.results, ElementsAre(true)) << "only when all are out";

    // A building with nobody in it: a rescue counts 1, which is not all of none.
    log.amounts.clear();
    log.results.clear();
    Building& empty = MakeBuilding(0, 3);
    empty.OnTrappedRescued();
    EXPECT_THAT(log.amounts, ElementsAre(1));
    EXPECT_THAT(log.results, IsEmpty());
    // One rescue against a count of 0 must not wrap round: 0 - 1 in unsigned arithmetic would look
    // like a huge loss and turn this success into a failure.
    empty.CalculateRescueResult();
    EXPECT_THAT(log.results, ElementsAre(true));
}

// A floor of three cells and its building's marks, from data.
class FloorTest : public Testing::SceneTest {
protected:
    FloorTest() {
        // The links are paths below the template's root, such as "Floor 1/A". The data gives a
        // start and a roof mark but no fly-away mark, which is why that height is expected to be
        // 0.
        assets.Write("Tower.json", R"({"name": "Tower", "components": [{"type": "Building",
            "_floorArray": [{"object": "Floor 1"}], "_startPoint": {"object": "Start"},
            "_roofPoint": {"object": "Roof"}}],
          "children": [
            {"name": "Start", "position": [0, 1.5, 0]},
            {"name": "Roof", "position": [0, 12, 0]},
            {"name": "Floor 1", "position": [0, 4, 0], "components": [{"type": "Floor", "_cellArray": [
                {"object": "Floor 1/A"}, {"object": "Floor 1/B"}, {"object": "Floor 1/C"}]}],
             "children": [{"name": "A", "components": [{"type": "Cell"}]},
                          {"name": "B", "components": [{"type": "Cell"}]},
                          {"name": "C", "components": [{"type": "Cell"}]}]}]})");
        // Optional so that the library can be built here, after the file has been written, instead
        // of along with the other members.
        library.emplace(assets.Root());
        tower = &scene.Instantiate(*library->Load("Tower.json"));
        floor = tower->GetTransform().Find("Floor 1")->GetSceneObject().GetComponent<Floor>();
        floor->FloorClear.AddListener<&FloorTest::Heard>(this);
    }
    // Runs before the fixture's members and its base are destroyed, so the floor still exists when
    // the listener is taken off its channel.
    ~FloorTest() override { floor->FloorClear.RemoveListener<&FloorTest::Heard>(this); }

    Cell& CellNamed(const char* name) {
        return *tower->GetTransform()
                    .Find(std::string{"Floor 1/"} + name)
                    ->GetSceneObject()
                    .GetComponent<Cell>();
    }
    void Heard() { ++clears; }

    Testing::TempAssets assets;
    std::optional<Platform::TemplateLibrary> library;
    Platform::SceneObject* tower = nullptr;
    Floor* floor = nullptr;
    int clears = 0;
};

TEST_F(FloorTest, AFloorIsClearOnlyWhenItsLastCellIsWhateverTheOrder) {
    const Building& building = *tower->GetComponent<Building>();
    EXPECT_EQ(building.FloorArray().size(), 1u);
    EXPECT_EQ(building.StartHeight(), 1.5f);
    EXPECT_EQ(building.RoofHeight(), 12.0f);
    EXPECT_EQ(building.FlyAwayHeight(), 0.0f) << "no mark";
    EXPECT_EQ(floor->FloorYPosition(), 4.0f);

    // Cleared as C, A, B, so the last cell to clear is the middle one of the array; a floor that
    // only watched its final cell would report too early.
    CellNamed("C").OnTrappedRescued();
    EXPECT_TRUE(CellNamed("C").IsClear());
    CellNamed("A").OnTrappedRescued();
    EXPECT_EQ(clears, 0);
    CellNamed("B").OnTrappedRescued();
    EXPECT_EQ(clears, 1);
}

TEST_F(FloorTest, ADisabledFloorStopsListeningToItsCells) {
    floor->SetEnabled(false);
    CellNamed("A").OnTrappedRescued();
    CellNamed("B").OnTrappedRescued();
    CellNamed("C").OnTrappedRescued();
    EXPECT_EQ(clears, 0);
    // All three cells were cleared while the floor was not listening, and enabling it does not
    // make up for that: FloorClear is raised in answer to a cell, not by a check on enabling.
    floor->SetEnabled(true);
    EXPECT_EQ(clears, 0) << "being enabled checks nothing";
}

class EmptyCellTest : public Testing::SceneTest {
protected:
    EmptyCellTest() {
        // The effects neither play on awake nor loop, so one that is playing was started by the
        // explosion. The force of 2 makes the possible shake strengths 0, 2, 4 and 6.
        assets.Write("Empty.json", R"({"name": "Empty", "components": [
            {"type": "EmptyCell", "_explosionCameraimpulseSource": {"object": ""}, "_explosionForce": 2,
             "_explosionEffect01": {"object": "Fx 1"}, "_explosionEffect02": {"object": "Fx 2"},
             "_explosionEffect03": {"object": "Fx 3"}},
            {"type": "CameraImpulseSource"}],
          "children": [
            {"name": "Fx 1", "components": [{"type": "ParticleSystem", "_playOnAwake": false, "_loop": false}]},
            {"name": "Fx 2", "components": [{"type": "ParticleSystem", "_playOnAwake": false, "_loop": false}]},
            {"name": "Fx 3", "components": [{"type": "ParticleSystem", "_playOnAwake": false, "_loop": false}]}]})");
        library.emplace(assets.Root());
    }

    Platform::SceneObject& Place() { return scene.Instantiate(*library->Load("Empty.json")); }

    // Counts the effects playing at this moment. They do not loop, so it has to be called right
    // after the explosion, before they run out.
    static int Playing(const Platform::SceneObject& cell) {
        int playing = 0;
        for (const char* name : {"Fx 1", "Fx 2", "Fx 3"}) {
            playing += cell.GetTransform()
                               .Find(name)
                               ->GetSceneObject()
                               .GetComponent<Platform::ParticleSystem>()
                               ->IsPlaying()
                           ? 1
                           : 0;
        }
        return playing;
    }

    Testing::TempAssets assets;
    std::optional<Platform::TemplateLibrary> library;
};

// Over many seeds: one explosion each, between 2 and 5 s after the first frame,
// shaking with the number of effects that fired times the force, also none.
TEST_F(EmptyCellTest, ItExplodesOnceAtItsDelayWithAShakeAsStrongAsTheEffectsThatFired) {
    auto& impulses = scene.GetService<Platform::CameraImpulses>();
    bool sawNone = false;
    bool sawAll = false;
    // Enough seeds to meet both extremes, no effect fired and all three fired, which the two flags
    // confirm at the end.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Platform::Random::Seed(seed);
        Platform::SceneObject& cell = Place();
        // The service keeps counting across the cells of this loop, so each seed compares with the
        // count at its own start.
        const std::int64_t firedBefore = impulses.FiredCount();
        int frame = 0;
        // Stops at the first impulse, or after 360 frames, which is 6 s and so past the latest
        // allowed delay.
        for (; frame < 6 * 60 && impulses.FiredCount() == firedBefore; ++frame) {
            RunFrame();
        }
        const float seconds = static_cast<float>(frame) / 60.0f;
        // The margins allow for delays ending between frames: at 60 frames a second the explosion
        // may come after 119 to 302 frames.
        EXPECT_GE(seconds, 2.0f - 1.0f / 60.0f);
        EXPECT_LE(seconds, 5.0f + 2.0f / 60.0f);
        ASSERT_EQ(impulses.FiredCount(), firedBefore + 1);
        const int played = Playing(cell);
        EXPECT_FLOAT_EQ(impulses.Recent(0).strength, 2.0f * static_cast<float>(played));
        sawNone = sawNone || played == 0;
        sawAll = sawAll || played == 3;
        // Another 6 s, longer than the longest delay, so a second countdown would have time to
        // show itself.
        RunFrames(6 * 60);
        EXPECT_EQ(impulses.FiredCount(), firedBefore + 1) << "once only";
        scene.DestroyImmediate(cell);
    }
    EXPECT_TRUE(sawNone) << "no effect fired, and the shake of strength 0 was still sent";
    EXPECT_TRUE(sawAll);
}

TEST_F(EmptyCellTest, ACellDestroyedBeforeItsTimeNeverExplodes) {
    auto& impulses = scene.GetService<Platform::CameraImpulses>();
    Platform::SceneObject& cell = Place();
    // Half a second, well before the earliest explosion at 2 s; the frames after the destruction
    // then run past the latest at 5 s.
    RunFrames(30);
    scene.Destroy(cell);
    RunFrames(6 * 60);
    EXPECT_EQ(impulses.FiredCount(), 0);
}

}  // namespace
