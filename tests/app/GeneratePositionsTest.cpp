/*
 * Runs the game's --generate-positions command on a small level and checks what it writes back.
 * The command edits the level in place, so each test has its own folder and compares the file with
 * the text it started from.
 */
#include "tests/support/RunSkyhoist.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

using ::testing::HasSubstr;
using Testing::RunSkyhoist;
using Testing::TempFolder;

namespace {

// A region of 4 by 6 around the pivot (1, 0) allows x from -1 to 3 and y from -3 to 3, the bounds
// checked below.
constexpr const char* Level = R"({
  "name": "Level",
  "children": [
    {"name": "Ground", "scale": [40, 1, 200]},
    {"name": "Enemies", "position": [0, 0, 12], "components": [
      {"type": "UnitSpawner", "_spawnerTransform": {"object": "Enemies"},
       "_spawnObjectTemplate": {"template": "unit.json"}, "_spawnAmount": 4,
       "_sampleRadius": 1, "_sampleRegionSize": [4, 6], "_offsetPivot": [1, 0]}
    ]}
  ]
})";

class GeneratePositionsTest : public ::testing::Test {
protected:
    // Must stay above `level`, whose initialiser writes into this folder.
    TempFolder folder;
    std::filesystem::path level = folder.Write("Level.json", Level);

    GeneratePositionsTest() { folder.Write("unit.json", R"({"name": "Unit"})"); }

    Testing::RunResult Generate(const std::string& spawner) {
        return RunSkyhoist("--seed 5 --generate-positions " + level.string() + " --spawner '" +
                           spawner + "'");
    }
};

TEST_F(GeneratePositionsTest, WritesSampledPositionsIntoTheSpawnerAndNothingElse) {
    const nlohmann::json before = nlohmann::json::parse(Level);
    ASSERT_EQ(Generate("Level/Enemies").exitCode, 0);
    nlohmann::json after = nlohmann::json::parse(folder.Read("Level.json"));

    auto& spawner = after["children"][1]["components"][0];
    // A copy, because the list is erased from `after` below and is still needed for the last
    // comparison.
    const auto positions = spawner["_spawnPositionList"];
    ASSERT_GE(positions.size(), 4u) << "enough for the spawn amount";
    for (const auto& p : positions) {
        // Centred on the offset pivot, within the sampled region.
        EXPECT_LE(std::abs(p[0].get<float>() - 1.0f), 2.0f);
        EXPECT_LE(std::abs(p[1].get<float>()), 3.0f);
    }
    // `spawner` refers into `after`, so with the new list erased the whole document must equal the
    // original again.
    spawner.erase("_spawnPositionList");
    EXPECT_EQ(after, before);

    // The stored positions are what the game then plays: the same again with the same seed.
    ASSERT_EQ(Generate("Level/Enemies").exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(
                  folder.Read("Level.json"))["children"][1]["components"][0]["_spawnPositionList"],
              positions);
}

TEST_F(GeneratePositionsTest, RefusesWhatIsNotASpawnerOfTheFile) {
    // In turn: an object without the component, a path that does not exist, and a path with the
    // wrong root.
    for (const char* spawner : {"Level/Ground", "Level/Nowhere", "Other/Enemies"}) {
        SCOPED_TRACE(spawner);
        const auto result = Generate(spawner);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_THAT(result.err, HasSubstr("expected an object with a UnitSpawner"));
    }
    EXPECT_EQ(nlohmann::json::parse(folder.Read("Level.json")), nlohmann::json::parse(Level));
}

}  // namespace
