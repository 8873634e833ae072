// The rescue building of level 6 through the runner: its two empty cells each blow up
// once, 2 to 5 s into the level, shaking the camera, and its trapped soldiers are
// picked up like any waiting soldier.
#include "tests/app/RunnerRun.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

using namespace Testing;
using ::testing::AllOf;
using ::testing::Each;
using ::testing::Ge;
using ::testing::Le;

namespace {

const std::string Building = "Game/Levels/Building Level/Route/Waypoint 0/Building";

std::filesystem::path BuildingLevel() { return PlayFile("BuildingLevel.json"); }

TEST_F(RunnerRun, EachEmptyCellExplodesOnceAtItsDelayAndShakesTheCamera) {
    ASSERT_EQ(Play(8 * 60, "", 7, OnlyLevel(BuildingLevel())).exitCode, 0);
    const auto log = Events();
    const auto frames = FramesOf(log, "cameraImpulse");
    const auto shakes = PayloadsOf(log, "cameraImpulse");
    ASSERT_EQ(shakes.size(), 2u) << "two empty cells, once each, with no helicopter hit";
    EXPECT_THAT(frames, Each(AllOf(Ge(2 * 60), Le(5 * 60 + 1))));
    std::set<std::string> sources;
    for (const auto& shake : shakes) {
        sources.insert(shake["source"].get<std::string>());
        // Strength 0.3 a firing effect: 0 to 3 of them fire.
        const float strength = shake["strength"].get<float>();
        EXPECT_NEAR(strength / 0.3f, std::round(strength / 0.3f), 1e-4f) << strength;
    }
    EXPECT_EQ(sources, (std::set<std::string>{Building + "/Floor 1/Cell B/Shake",
                                              Building + "/Floor 2/Cell A/Shake"}));
}

TEST_F(RunnerRun, TheBuildingsTrappedSoldiersArePickedUpAndTheLevelIsWon) {
    ASSERT_EQ(PlayScript(1000, PlayFile("FlyForward.txt"), 7, OnlyLevel(BuildingLevel())).exitCode,
              0);
    const auto log = Events();
    const auto counts = PayloadsOf(log, "squadMemberAmountUpdate");
    ASSERT_FALSE(counts.empty());
    int most = 0;
    for (const auto& count : counts) {
        most = std::max(most, count.get<int>());
    }
    EXPECT_GE(most, 4) << "one soldier waits on the ground, four in the building";
    EXPECT_EQ(FramesOf(log, "gameComplete").size(), 1u);
    EXPECT_TRUE(FramesOf(log, "gameFail").empty());
}

}  // namespace
