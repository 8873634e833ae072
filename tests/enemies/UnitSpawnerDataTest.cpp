#include "enemies/UnitSpawner.h"
#include "platform/ObjectTemplate.h"
#include "platform/data/TemplateLibrary.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// A spawner authored with its formation settings, as a level file holds it.
class UnitSpawnerDataTest : public Testing::SceneTest {
protected:
    Testing::TempAssets assets;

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
        Platform::TemplateLibrary library{assets.Root()};
        try {
            library.Load("spawner.json");
            ADD_FAILURE() << "loaded";
        } catch (const Platform::DataError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.mentions));
        }
    }
}

}  // namespace
