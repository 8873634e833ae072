// A gun turret against the helicopter through the runner: the pick-up sweep collects
// three soldiers while a turret out of their reach but on screen keeps firing at the
// helicopter, and its first hit brings all three down and fails the level. Then key K
// defeats it: its parts turn grey on the "Defeated" layer.
#include "tests/app/RunnerRun.h"

#include <gmock/gmock.h>

using namespace Testing;
using ::testing::Each;
using ::testing::ElementsAre;

namespace {

const std::string Turret = "Game/Levels/Turret Hit/Route/Waypoint 0/Enemies/EnemyTurret";

class RunnerTurret : public RunnerRun {
protected:
    RunResult PlayTurretLevel(int frames, const std::string& script) {
        return Play(frames, script, 7, OnlyLevel(PlayFile("TurretHit.json")));
    }
};

const std::string Sweep = "30 down 540 960\n31 move 1000 960\n";

TEST_F(RunnerTurret, ItsFirstHitOnAFullLadderBringsEverySoldierDownAndFailsTheLevel) {
    ASSERT_EQ(PlayTurretLevel(1000, Sweep).exitCode, 0);
    const auto log = Events();
    EXPECT_THAT(PayloadsOf(log, "squadMemberAmountUpdate"), ElementsAre(1, 2, 3, 2, 1, 0));
    const auto downs = FramesOf(log, "squadMemberDefeated");
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_THAT(downs, Each(downs[0])) << "all in the frame of the hit";
    const auto pickUps = FramesOf(log, "squadMemberAmountUpdate");
    EXPECT_GT(downs[0], pickUps[2]) << "after the third pick-up";
    EXPECT_THAT(FramesOf(log, "squadMembersOnLadderAllDefeated"), ElementsAre(downs[0]));
    EXPECT_THAT(FramesOf(log, "squadMembersAllDefeated"), ElementsAre(downs[0]));
    EXPECT_THAT(FramesOf(log, "gameFail"), ElementsAre(downs[0]));
    EXPECT_THAT(FramesOf(log, "cameraImpulse"), ElementsAre(downs[0]));
    EXPECT_THAT(FramesOf(log, "enemyDefeated"), ::testing::IsEmpty()) << "out of their reach";
}

TEST_F(RunnerTurret, ADefeatedTurretIsGreyOnTheDefeatedLayer) {
    ASSERT_EQ(PlayTurretLevel(120, "60 key K\n").exitCode, 0);
    const auto log = Events();
    EXPECT_EQ(FramesOf(log, "enemyDefeated").size(), 1u);
    const nlohmann::json dump = Dump();
    int parts = 0;
    for (const auto& object : dump["objects"]) {
        const std::string path = object["path"];
        for (const char* part : {"/Base", "/Head/Housing", "/Head/Barrel"}) {
            if (path != Turret + part) {
                continue;
            }
            ++parts;
            EXPECT_EQ(object["layer"], "Defeated") << path;
            for (const auto& component : object["components"]) {
                if (component["type"] == "MeshRenderer") {
                    for (const auto& material : component["fields"]["_materials"]) {
                        EXPECT_NE(material.dump().find("Defeated"), std::string::npos)
                            << path << ": " << material;
                    }
                }
            }
        }
    }
    EXPECT_EQ(parts, 3);
}

}  // namespace
