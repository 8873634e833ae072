// The helicopter's side of the loop through the runner: a sweep of the ladder over
// three waiting soldiers on a test level, and enemy hits on a full and an empty ladder.
#include "tests/app/RunnerRun.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const std::string Helicopter = "Game/Levels/Pick-up Sweep/Helicopter";
constexpr float ModelSpeed = 3.0f / 60.0f;  // world units a frame at 60 frames a second

class RunnerPickUp : public RunnerRun {
protected:
    RunResult PlaySweepLevel(int frames, const std::string& script) {
        return PlayScript(frames, PlayFile(script), 7, OnlyLevel(PlayFile("PickUpSweep.json")));
    }
};

// The model's height in that frame, from its broadcast position.
float ModelHeight(const std::vector<nlohmann::json>& log, int frame) {
    const nlohmann::json position = PayloadAt(log, "helicopterMove", frame);
    return position.is_null() ? std::nanf("") : position[1].get<float>();
}

const std::string RungPath = Helicopter + "/Body/Model/Rung";

// The ladder's rung numbers (the model is rung 0) holding a soldier's hand target.
std::vector<int> HeldRungs(const nlohmann::json& dump) {
    std::vector<int> held;
    int index = 0;
    for (const auto& object : dump["objects"]) {
        if (object["path"] == RungPath) {
            ++index;
        } else if (object["path"] == RungPath + "/Right Hand Target") {
            held.push_back(index);
        }
    }
    return held;
}

// Rung `index` of the ladder in the dump (the model is rung 0).
nlohmann::json RungAt(const nlohmann::json& dump, int index) {
    int seen = 0;
    for (const auto& object : dump["objects"]) {
        if (object["path"] == RungPath && ++seen == index) {
            return object;
        }
    }
    return nullptr;
}

TEST_F(RunnerPickUp, ASweepHandsEachSoldierEveryOtherRungAndTheModelFollows) {
    ASSERT_EQ(PlaySweepLevel(480, "SweepRight.txt").exitCode, 0);
    const auto log = Events();
    EXPECT_THAT(PayloadsOf(log, "squadMemberAmountUpdate"), ElementsAre(1, 2, 3));
    const auto pickUps = FramesOf(log, "squadMemberAmountUpdate");
    ASSERT_EQ(pickUps.size(), 3u);
    const nlohmann::json dump = Dump();
    EXPECT_THAT(HeldRungs(dump), ElementsAre(1, 3, 5));

    // The model climbs two rung spacings a pick-up at 3 units a second, carrying the
    // ladder, so the free rung stays where the first soldier found it.
    const auto ladder = ObjectAt(dump, Helicopter)["components"][1];
    ASSERT_EQ(ladder["type"], "LadderChain");
    const float spacing = std::abs(ladder["fields"]["_ladderOffset"][1].get<float>());
    const float origin = ModelHeight(log, 1);
    for (std::size_t k = 0; k < pickUps.size(); ++k) {
        SCOPED_TRACE(k + 1);
        const int frame = pickUps[k];
        const float before = origin + 2.0f * spacing * static_cast<float>(k);
        const float after = before + 2.0f * spacing;
        EXPECT_NEAR(ModelHeight(log, frame - 1), before, 1e-4f);
        EXPECT_NEAR(ModelHeight(log, frame + 9), before + 10.0f * ModelSpeed, 1e-3f);
        EXPECT_NEAR(ModelHeight(log, frame + 40), after, 1e-4f) << "settled, no overshoot";
    }
    const auto freeRung = RungAt(dump, 7);
    ASSERT_FALSE(freeRung.is_null());
    EXPECT_NEAR(freeRung["position"][1].get<float>(), origin - spacing, 0.2f);
    EXPECT_THAT(FramesOf(log, "squadMembersAllDefeated"), IsEmpty());
}

TEST_F(RunnerPickUp, AHitWithThreeAboardBringsEveryoneDown) {
    ASSERT_EQ(PlaySweepLevel(480, "SweepRightThenHit.txt").exitCode, 0);
    const auto log = Events();
    EXPECT_THAT(PayloadsOf(log, "squadMemberAmountUpdate"), ElementsAre(1, 2, 3, 2, 1, 0));
    EXPECT_THAT(FramesOf(log, "squadMemberDefeated"), ElementsAre(400, 400, 400));
    EXPECT_THAT(FramesOf(log, "squadMembersOnLadderAllDefeated"), ElementsAre(400));
    EXPECT_THAT(FramesOf(log, "cameraImpulse"), ElementsAre(400));
    // Nobody is left waiting, so the route fails the level.
    EXPECT_THAT(FramesOf(log, "squadMembersAllDefeated"), ElementsAre(400));
    EXPECT_THAT(FramesOf(log, "gameFail"), ElementsAre(400));

    // The first hit effect was placed on the model.
    const auto effect = ObjectAt(Dump(), Helicopter + "/Hit Effects/Hit Effect 0")["position"];
    const auto model = PayloadAt(log, "helicopterMove", 400);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(effect[axis].get<float>(), model[axis].get<float>(), 0.1f);
    }
}

TEST_F(RunnerPickUp, AHitOnAnEmptyLadderFailsTheLevel) {
    ASSERT_EQ(PlaySweepLevel(60, "HitEmptyLadder.txt").exitCode, 0);
    const auto log = Events();
    EXPECT_THAT(FramesOf(log, "cameraImpulse"), ElementsAre(20));
    EXPECT_THAT(FramesOf(log, "squadMembersAllDefeated"), ElementsAre(20));
    EXPECT_THAT(FramesOf(log, "gameFail"), ElementsAre(20));
    EXPECT_THAT(FramesOf(log, "squadMemberAmountUpdate"), IsEmpty());
    EXPECT_THAT(FramesOf(log, "squadMembersOnLadderAllDefeated"), IsEmpty());
}

}  // namespace
