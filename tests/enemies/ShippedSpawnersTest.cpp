#include "enemies/UnitSpawner.h"
#include "platform/data/TemplateLibrary.h"
#include "tests/support/SceneFixture.h"

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ShippedSpawnersTest : public Testing::SceneTest {};

// Spawners make no positions at game time, so a shipped level must store one for
// every unit it asks for, or its waypoint spawns short.
TEST_F(ShippedSpawnersTest, EveryShippedSpawnerStoresAPositionForEachUnit) {
    const fs::path root{SKYHOIST_ASSETS};
    Platform::TemplateLibrary library{root};
    int spawners = 0;
    for (const auto& entry : fs::directory_iterator{root / "levels"}) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        Platform::SceneObject& level =
            scene.Instantiate(*library.Load(fs::relative(entry.path(), root)));
        std::vector<Skyhoist::UnitSpawner*> found;
        level.GetComponentsInChildren(found);
        for (const Skyhoist::UnitSpawner* spawner : found) {
            ++spawners;
            EXPECT_GE(static_cast<int>(spawner->SpawnPositionList().size()), spawner->SpawnAmount())
                << spawner->GetTransform().GetPath();
        }
        scene.DestroyImmediate(level);
    }
    EXPECT_GT(spawners, 0) << "no spawners found in the shipped levels";
}

}  // namespace
