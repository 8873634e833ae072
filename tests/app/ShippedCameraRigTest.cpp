// The shipped scene's camera rig, played in process on a portrait phone screen: what
// the player needs to see stays in the picture from the start menu through a flight
// to the next waypoint.
#include "app/ScriptedInput.h"
#include "enemies/EnemyUnit.h"
#include "helicopter/Helicopter.h"
#include "helicopter/LadderChain.h"
#include "platform/camera/CameraBrain.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/view/Camera.h"
#include "squad/SquadMember.h"
#include "tests/app/RunnerRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Platform;

constexpr Vec2 Portrait{540.0f, 960.0f};

class ShippedCameraRigTest : public ::testing::Test {
protected:
    ShippedCameraRigTest() {
        engine.SetScreenSize(Portrait);
        engine.SetInputSource(&input);
        engine.GetScene().Instantiate(
            *library.Load(std::filesystem::path{SKYHOIST_ASSETS} / "scenes" / "Game.json"));
    }

    Scene& GetScene() { return engine.GetScene(); }

    // Why `world` is out of the picture, or empty when it is in it.
    std::string OutOfPicture(Vec3 world, const char* what) {
        const Vec3 screen = Camera::Main(GetScene())->WorldToScreenPoint(world);
        if (screen.z > 0.0f && screen.x >= 0.0f && screen.x <= Portrait.x && screen.y >= 0.0f &&
            screen.y <= Portrait.y) {
            return {};
        }
        return std::string(what) + " at pixel (" + std::to_string(screen.x) + ", " +
               std::to_string(screen.y) + ", depth " + std::to_string(screen.z) + ")";
    }

    // The helicopter, its bottom rung and the bodies of the soldiers it has picked up.
    void ExpectHelicopterInPicture(int frame) {
        const auto* helicopter = GetScene().FindFirst<Skyhoist::Helicopter>();
        const auto* ladder = GetScene().FindFirst<Skyhoist::LadderChain>();
        ASSERT_TRUE(helicopter && ladder);
        std::vector<std::string> missing{
            OutOfPicture(helicopter->ModelPosition(), "the helicopter"),
            OutOfPicture(
                ladder->GetLadderPartTransform(ladder->LadderPartCount() - 1)->GetPosition(),
                "the bottom rung")};
        // A soldier's own object stays where it stood; its hanging body is its
        // ragdoll's, here its pelvis and head (a hand reaching for a rung may swing
        // wide for a frame).
        for (const auto& soldier : helicopter->RescuedSquadMembers()) {
            if (const Skyhoist::SquadMember* member = soldier.Get()) {
                for (const char* part : {"Body/Ragdoll/Pelvis", "Body/Ragdoll/Head"}) {
                    if (const Transform* found = member->GetTransform().Find(part)) {
                        missing.push_back(OutOfPicture(found->GetPosition(), "a soldier"));
                        ++soldierPartsSeen;
                    }
                }
            }
        }
        for (const std::string& reason : missing) {
            EXPECT_EQ(reason, "") << "frame " << frame;
        }
    }

    int soldierPartsSeen = 0;
    Engine engine;
    TemplateLibrary library{SKYHOIST_ASSETS};
    Runner::ScriptedInput input =
        Runner::ScriptedInput::FromFile(Testing::PlayFile("FetchLeft.txt"));
};

TEST_F(ShippedCameraRigTest, TheHelicopterLadderSoldiersAndEnemyGroupStayInThePicture) {
    for (int frame = 1; frame <= 900; ++frame) {
        engine.RunFrame(1.0f / 60.0f);
        ExpectHelicopterInPicture(frame);
        if (HasFailure()) {
            return;
        }
        if (frame == 200) {  // hovering beside the first waypoint with the squad aboard
            std::vector<Skyhoist::EnemyUnit*> enemies;
            GetScene().FindAll(enemies);
            ASSERT_FALSE(enemies.empty());
            for (const Skyhoist::EnemyUnit* enemy : enemies) {
                EXPECT_EQ(OutOfPicture(enemy->GetTransform().GetPosition(), "an enemy"), "");
            }
        }
    }
    EXPECT_GT(soldierPartsSeen, 0);
    EXPECT_NE(GetScene().FindFirst<CameraBrain>()->LiveCamera(), nullptr);
}

}  // namespace
