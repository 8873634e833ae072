#include "platform/data/TemplateLibrary.h"
#include "platform/scene/ObjectTemplate.h"
#include "tests/support/SceneFixture.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ShippedAssetsTest : public Testing::SceneTest {};

// Every scene, template and material the game ships loads, and a copy of each template runs.
TEST_F(ShippedAssetsTest, EveryFileLoadsAndItsCopyRuns) {
    const fs::path root{SKYHOIST_ASSETS};
    Platform::TemplateLibrary library{root};
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator{root}) {
        if (entry.path().extension() != ".json" || entry.path().filename() == "layers.json") {
            continue;
        }
        // Animation clips are read through the characters that name them.
        if (entry.path().parent_path().filename() == "clips") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        if (entry.path().parent_path().filename() == "materials") {
            ASSERT_NO_THROW(library.LoadMaterial(fs::relative(entry.path(), root)));
            continue;
        }
        ++files;
        Platform::TemplatePtr loaded;
        ASSERT_NO_THROW(loaded = library.Load(fs::relative(entry.path(), root)));
        Platform::SceneObject& copy = scene.Instantiate(*loaded);
        RunFrames(3);
        scene.DestroyImmediate(copy);
    }
    EXPECT_GT(files, 0) << "no asset files found under " << root;
}

}  // namespace
