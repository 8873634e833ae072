// The titan through the runner: the shipped level 5 flown by the committed forward
// flight. The soldiers picked up at its waypoint shoot it down, and nothing else can: the
// flight presses no key. At defeat it explodes and its giant ragdoll comes to rest on
// the ground.
#include "tests/app/RunnerRun.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <string>

using namespace Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const std::string Titan = "Game/Levels/Titan Level/Route/Waypoint 1/Titan/EnemyTitan";

// The dump's objects by path.
std::map<std::string, nlohmann::json> ObjectsOf(const nlohmann::json& dump) {
    std::map<std::string, nlohmann::json> objects;
    for (const auto& object : dump["objects"]) {
        objects[object["path"].get<std::string>()] = object;
    }
    return objects;
}

class RunnerTitan : public RunnerRun {};

TEST_F(RunnerTitan, SoldiersBulletsDefeatTheTitanWhichExplodesAndFallsAsARagdoll) {
    ASSERT_EQ(
        PlayScript(1100, PlayFile("FlyForward.txt"), 7, OnlyLevel(PlayFile("TitanLevel.json")))
            .exitCode,
        0);
    const auto log = Events();
    const auto defeats = PayloadsOf(log, "enemyDefeated");
    const auto frames = FramesOf(log, "enemyDefeated");
    ASSERT_EQ(std::count(defeats.begin(), defeats.end(), nlohmann::json(Titan)), 1);
    const auto titanAt = std::find(defeats.begin(), defeats.end(), nlohmann::json(Titan));
    const int defeatFrame = frames[static_cast<std::size_t>(titanAt - defeats.begin())];
    EXPECT_EQ(titanAt, defeats.end() - 1) << "the last enemy of the level";
    EXPECT_THAT(FramesOf(log, "gameComplete"), ElementsAre(defeatFrame));
    EXPECT_THAT(FramesOf(log, "gameFail"), IsEmpty());

    // Soldiers of both waypoints were aboard, firing, when it fell.
    const auto counts = PayloadsOf(log, "squadMemberAmountUpdate");
    const auto countFrames = FramesOf(log, "squadMemberAmountUpdate");
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back(), 6);
    EXPECT_LT(countFrames.back(), defeatFrame);

    auto objects = ObjectsOf(Dump());
    ASSERT_TRUE(objects.contains(Titan));
    EXPECT_EQ(objects[Titan]["components"][0]["fields"]["_currentHealth"], 0);
    EXPECT_EQ(objects[Titan + "/Explosion"]["active"], true);
    EXPECT_EQ(objects[Titan + "/Health Bar"]["active"], false);
    EXPECT_EQ(objects[Titan + "/Body/Animated"]["active"], false);
    EXPECT_EQ(objects[Titan + "/Body/Ragdoll"]["active"], true);
    // Five seconds on it lies on the ground, from a pelvis three metres up.
    const float pelvis = objects[Titan + "/Body/Ragdoll/Pelvis"]["position"][1].get<float>();
    EXPECT_GT(pelvis, 0.0f);
    EXPECT_LT(pelvis, 1.0f);
}

}  // namespace
