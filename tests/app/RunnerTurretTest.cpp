// A gun turret against the helicopter through the runner: the pick-up sweep collects
// three soldiers while a turret out of their reach but on screen keeps firing at the
// helicopter, and its first hit brings all three down and fails the level. Then key K
// defeats it: its parts turn grey on the "Defeated" layer.
#include "tests/app/RunnerRun.h"

#include "platform/maths/Maths.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <utility>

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

// The head's forward in the dump, from its world rotation in degrees.
Platform::Vec3 HeadForward(const nlohmann::json& dump) {
    for (const auto& object : dump["objects"]) {
        if (object["path"] == Turret + "/Head") {
            const auto& r = object["rotation"];
            const Platform::Quat turn =
                Platform::EulerDegrees({r[0].get<float>(), r[1].get<float>(), r[2].get<float>()});
            return turn * Platform::Vec3{0.0f, 0.0f, 1.0f};
        }
    }
    return Platform::Vec3{0.0f};
}

// With no input the helicopter hovers where it starts; the turret's aim point leaves the
// origin toward it at 5 units a second, so after 1 s the head looks at a point 5 units
// along that line, and from 2 s on at the helicopter itself.
TEST_F(RunnerTurret, ItsAimPointClosesOnTheHelicopterAtItsAuthoredSpeed) {
    const Platform::Vec3 head{8.0f, 1.25f, 35.0f};
    for (const auto& [frames, along] : {std::pair{60, 5.0f}, std::pair{180, 1e9f}}) {
        SCOPED_TRACE(frames);
        ASSERT_EQ(PlayTurretLevel(frames, "").exitCode, 0);
        const auto log = Events();
        const nlohmann::json heliAt = PayloadAt(log, "helicopterMove", frames);
        ASSERT_FALSE(heliAt.is_null());
        const Platform::Vec3 heli{heliAt[0].get<float>(), heliAt[1].get<float>(),
                                  heliAt[2].get<float>()};
        const float reach = std::min(along, glm::length(heli));
        const Platform::Vec3 aim = reach * Platform::Normalize(heli);
        const Platform::Vec3 expected = Platform::Normalize(aim - head);
        EXPECT_NEAR(glm::dot(HeadForward(Dump()), expected), 1.0f, 2e-3f);
    }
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
