/*
 * Loads spawners from JSON written to a temporary asset folder, to check how authored formation
 * settings travel from text to spawned copies. Good data must change the layout, bad data must
 * raise an error that names the nested field, and the extremes of the field ranges must stay fast.
 * Each check writes the files first and then opens a library on the folder, since the spawner file
 * refers to the unit file by name.
 */
#include "enemies/UnitSpawner.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/scene/ObjectTemplate.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <chrono>

using ::testing::HasSubstr;

namespace {

// A spawner authored with its formation settings, as a level file holds it.
class UnitSpawnerDataTest : public Testing::SceneTest {
protected:
    Testing::TempAssets assets;

    // The text is spliced in after a trailing comma, so it must hold at least one complete JSON
    // member and no comma at its end. Calling this again overwrites both files.
    void WriteSpawner(const std::string& formationFields) {
        assets.Write("unit.json", R"({"name": "Unit"})");
        assets.Write("spawner.json", R"({
          "name": "Spawner",
          "components": [{
            "type": "UnitSpawner",
            "_spawnerTransform": {"object": ""},
            "_spawnObjectTemplate": {"template": "unit.json"},
            "_spawnAmount": 9,
            "_isSpawnInFormationBox": true,)" +
                                         formationFields + R"(}]
        })");
    }
};

TEST_F(UnitSpawnerDataTest, FormationSettingsComeFromTheData) {
    WriteSpawner(R"("_formationBox": {"_hollow": true, "_spread": 2})");
    Platform::TemplateLibrary library{assets.Root()};
    Platform::SceneObject& copy = scene.Instantiate(*library.Load("spawner.json"));
    auto& spawner = *copy.GetComponent<Skyhoist::UnitSpawner>();

    spawner.SpawnObjectsByButton();  // a hollow 3 x 3 box keeps its four corners
    ASSERT_EQ(spawner.SpawnObjectList().size(), 4u);
    // The absolute value lets the check hold whichever side of the centre the first corner lies
    // on.
    const float spread = std::abs(spawner.SpawnObjectList()[0]->GetTransform().GetPosition().x);
    EXPECT_GT(spread, 1.5f) << "the spread factor of 2 reached the formation";
}

TEST_F(UnitSpawnerDataTest, BadFormationSettingsNameTheRecordField) {
    struct Case {
        std::string fields;
        std::string mentions;
    };
    const Case cases[] = {
        {R"("_formationBox": {"_offset": 11})", "field _formationBox._offset: expected a float"},
        {R"("_formationBox": {"_width": 3})", "record FormationBox has no field '_width'"},
        {R"("_formationRadial": [1, 2])", "field _formationRadial: expected a record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        WriteSpawner(c.fields);
        // A new library for each case, so nothing loaded for the case before can answer for the
        // rewritten file.
        Platform::TemplateLibrary library{assets.Root()};
        try {
            library.Load("spawner.json");
            // This failure does not end the test, so the remaining cases still run. An exception
            // of another type is not caught here and fails the test as a whole.
            ADD_FAILURE() << "loaded";
        } catch (const Platform::DataError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.mentions));
        }
    }
}

// The field ranges bound the work of one spawning: the smallest radius over the largest
// region, and the largest formations, each make the most units a run makes, and quickly.
TEST_F(UnitSpawnerDataTest, TheWorstSpawningTheRangesAllowIsQuick) {
    const Platform::ComponentType& type =
        *Platform::ComponentRegistry::Instance().Find("UnitSpawner");
    // The limits are read from the field table and not repeated here, so the test follows any
    // change to the ranges.
    const float radius = type.FindField("_sampleRadius")->EditorRange()->min;
    const float region = type.FindField("_sampleRegionSize")->EditorRange()->max;
    const std::string most = std::to_string(Skyhoist::UnitSpawner::MaxSpawnAmount);
    // One entry for each way of placing units: sampling, box and radial. The sampling entry leaves
    // the box flag out, while the radial one sets it to false to get past the box.
    const std::string modes[] = {
        R"("_isSpawnByPoissonDiscSampling": true, "_sampleRadius": )" + std::to_string(radius) +
            R"(, "_sampleRegionSize": [)" + std::to_string(region) + ", " + std::to_string(region) +
            "]",
        R"("_isSpawnInFormationBox": true, "_formationBox": {"_unitWidthRatio": 10,
            "_unitDepthRatio": 0})",
        R"("_isSpawnInFormationBox": false, "_formationRadial": {"_rings": 10, "_rotations": 10,
            "_radiusGrowthMultiplier": 10})",
    };
    for (const std::string& mode : modes) {
        SCOPED_TRACE(mode);
        assets.Write("unit.json", R"({"name": "Unit"})");
        assets.Write("spawner.json", R"({"name": "Spawner", "components": [{"type": "UnitSpawner",
            "_spawnerTransform": {"object": ""}, "_spawnObjectTemplate": {"template": "unit.json"},
            "_spawnAmount": )" + most + ", " +
                                         mode + "}]}");
        Platform::TemplateLibrary library{assets.Root()};
        auto& spawner =
            *scene.Instantiate(*library.Load("spawner.json")).GetComponent<Skyhoist::UnitSpawner>();

        // Loading and instantiating are done by now, so the clock covers the spawning alone.
        const auto start = std::chrono::steady_clock::now();
        spawner.SpawnObjectsByButton();
        const auto took = std::chrono::steady_clock::now() - start;
        // A guard against the old freeze of minutes, not a timing: a quarter of a
        // millisecond optimised.
        EXPECT_LT(took, std::chrono::seconds{5});
        // Reaching the full amount shows that the time was measured on the largest run and not on
        // one that stopped short.
        EXPECT_EQ(spawner.SpawnObjectList().size(),
                  static_cast<std::size_t>(Skyhoist::UnitSpawner::MaxSpawnAmount));
        // Clears the copies before the next mode, so that the scene does not fill up with units
        // from earlier passes.
        spawner.DestroySpawnedEnemiesByButton();
    }
}

}  // namespace
