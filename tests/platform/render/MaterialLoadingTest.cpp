/*
 * Checks the path of a material from its JSON file through TemplateLibrary into a template and on
 * to the MeshRenderer of an instantiated object. Tests write small asset trees into a temporary
 * folder, load them and look at shared pointers, component state or the text of a DataError. The
 * fixture tests cover loading that succeeds, including the example in the level format document,
 * and a parameterized suite covers the messages for bad input. A last test compares the generated
 * component reference with the fields and shapes that the loader accepts.
 */
#include "platform/data/ComponentReference.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/fields/ComponentType.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ObjectTemplate.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Platform::Color;
using Platform::DataError;
using Platform::MaterialPtr;
using Platform::MeshRenderer;
using Platform::TemplateLibrary;
using ::testing::HasSubstr;
using ::testing::Not;

// A crate drawn as a box with the materials given.
std::string Crate(const std::string& materials = R"([{"material": "materials/Wood.json"}])",
                  const std::string& shape = "box") {
    // The materials go in as raw JSON, so a case can pass nulls or wrong types, while the shape is
    // placed inside quotes and is always a string. MeshRenderer has to stay second with _materials
    // as its only field, because FirstMaterialOf finds it by position.
    return R"({"name": "Crate", "components": [
        {"type": "MeshFilter", "_shape": ")" +
           shape + R"(", "_size": [1, 0.5, 2]},
        {"type": "MeshRenderer", "_materials": )" +
           materials + "}]}";
}

// Reads the material from the loaded recipe without creating an object. It expects a renderer as
// the second component with a non-empty material list as its first authored value; a missing
// component or another value type throws, but an empty list is not caught here.
MaterialPtr FirstMaterialOf(const Platform::ObjectTemplate& loaded) {
    const auto& recipe = loaded.Root().components.at(1);
    const auto& list =
        std::get<std::vector<Platform::FieldValue>>(recipe.values.front().second.value);
    return std::get<MaterialPtr>(list.front().value);
}

// Each test gets its own asset folder next to the scene it inherits, so files written by one test
// are never found by another.
class MaterialLoadingTest : public Testing::SceneTest {
protected:
    Testing::TempAssets assets;
};

TEST_F(MaterialLoadingTest, AMaterialIsReadOncePerLibraryAndSharedByEveryFieldNamingIt) {
    assets.Write("materials/Wood.json",
                 R"({"color": [0.5, 0.25, 0, 0.75], "enableInstancing": true})");
    assets.Write("Crate.json", Crate());
    // The path is relative to the folder of the file that names it, so from stacks/ it needs the
    // step up to reach the same Wood.json.
    assets.Write("stacks/Pallet.json", Crate(R"([{"material": "../materials/Wood.json"}])"));
    TemplateLibrary library{assets.Root()};

    // The comparisons below are between pointers: equal colours would not do, the two templates
    // and the direct load must hold the very same material.
    const MaterialPtr wood = FirstMaterialOf(*library.Load("Crate.json"));
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(FirstMaterialOf(*library.Load("stacks/Pallet.json")), wood);
    EXPECT_EQ(library.LoadMaterial("materials/Wood.json"), wood);

    EXPECT_EQ(wood->Name(), "Wood") << "named after its file";
    EXPECT_EQ(wood->File(), (assets.Root() / "materials/Wood.json").generic_string());
    EXPECT_EQ(wood->GetColor(), (Color{0.5f, 0.25f, 0.0f, 0.75f}));
    EXPECT_TRUE(wood->IsInstancingEnabled());
    EXPECT_FALSE(wood->IsInstance());
}

TEST_F(MaterialLoadingTest, AnEmptyMaterialIsOpaqueWhiteWithoutInstancing) {
    assets.Write("materials/Plain.json", "{}");
    TemplateLibrary library{assets.Root()};
    const MaterialPtr plain = library.LoadMaterial("materials/Plain.json");
    // A single value fills all four channels, so this is white with an alpha of 1.
    EXPECT_EQ(plain->GetColor(), Color{1.0f});
    EXPECT_FALSE(plain->IsInstancingEnabled());
}

TEST_F(MaterialLoadingTest, ACopyOfATemplateDrawsWithTheSharedMaterialsAndItsShape) {
    assets.Write("materials/Wood.json", R"({"color": [0.5, 0.25, 0, 1]})");
    assets.Write("materials/Tar.json", R"({"color": [0, 0, 0, 1]})");
    assets.Write("Crate.json", Crate(R"([{"material": "materials/Wood.json"}, null,
                                          {"material": "materials/Tar.json"}])"));
    TemplateLibrary library{assets.Root()};
    Platform::SceneObject& crate = scene.Instantiate(*library.Load("Crate.json"));

    const auto* renderer = crate.GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The null in the middle keeps its place. If it were dropped, Tar would move from index 2 to
    // index 1.
    EXPECT_EQ(renderer->Materials(),
              (std::vector<MaterialPtr>{library.LoadMaterial("materials/Wood.json"), nullptr,
                                        library.LoadMaterial("materials/Tar.json")}));
    EXPECT_TRUE(renderer->IsActiveAndEnabled());
    const auto* filter = crate.GetComponent<Platform::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->Shape(), Platform::MeshShape::Box);
    EXPECT_EQ(filter->Size(), (Platform::Vec3{1.0f, 0.5f, 2.0f}));
}

// The soldier's ragdoll renderer starts off and is switched on at defeat.
TEST_F(MaterialLoadingTest, ARendererAuthoredOffIsCreatedButNotEnabledUntilSwitchedOn) {
    assets.Write("materials/Wood.json", "{}");
    assets.Write("Crate.json", R"({"name": "Crate", "components": [
        {"type": "MeshRenderer", "_enabled": false, "_materials": [{"material": "materials/Wood.json"}]}]})");
    assets.Write("Yard.json", R"({"name": "Yard", "children": [
        {"template": "Crate.json", "name": "Off"},
        {"template": "Crate.json", "name": "On", "overrides": {"": {"MeshRenderer": {"_enabled": true}}}}]})");
    TemplateLibrary library{assets.Root()};
    Platform::SceneObject& yard = scene.Instantiate(*library.Load("Yard.json"));
    // Both placements come from the same template, in which the renderer is off. Only the child
    // named On overrides the flag, so any difference between the two comes from that override.
    auto& off = *yard.GetTransform().Find("Off")->GetSceneObject().GetComponent<MeshRenderer>();
    auto& on = *yard.GetTransform().Find("On")->GetSceneObject().GetComponent<MeshRenderer>();

    EXPECT_FALSE(off.IsEnabled());
    EXPECT_FALSE(off.IsActiveAndEnabled());
    EXPECT_TRUE(on.IsActiveAndEnabled()) << "a placement can override the flag";
    // Reads the flag through the registered field and not through the renderer's own methods,
    // which shows that the field follows the component's current state.
    const auto* flag =
        Platform::ComponentRegistry::Instance().Find("MeshRenderer")->FindField("_enabled");
    EXPECT_EQ(std::get<bool>(flag->Read(off).value), false) << "the flag reads back as authored";

    off.SetEnabled(true);
    EXPECT_TRUE(off.IsActiveAndEnabled());
    EXPECT_EQ(std::get<bool>(flag->Read(off).value), true) << "and as it is now";
}

// The example of docs/level-format.md's "Materials": its JSON blocks, each after a line that
// starts with the file's path in backticks.
TEST_F(MaterialLoadingTest, TheDocumentedExampleLoads) {
    // The docs folder is a sibling of the assets folder, hence the step to the parent.
    const fs::path doc = fs::path{SKYHOIST_ASSETS}.parent_path() / "docs/level-format.md";
    std::ifstream in{doc};
    // Reads the whole file at once. If it cannot be opened the text is empty, and the search for
    // the section below reports it.
    const std::string text{std::istreambuf_iterator<char>{in}, {}};
    const auto section = text.find("\n## Materials\n");
    ASSERT_NE(section, std::string::npos) << doc << " lost its section on materials";
    // If this is the last section the result is npos, the largest value, so each block found still
    // lies before it. A failed block search also gives npos, which is never less than sectionEnd,
    // and so ends the loop in both cases.
    const auto sectionEnd = text.find("\n## ", section + 1);
    int files = 0;
    for (auto block = text.find("\n```json\n", section); block < sectionEnd;
         block = text.find("\n```json\n", block + 1)) {
        // block is the newline in front of the fence, and the character before it may be the
        // newline that ends the caption if a blank line lies between. Searching from block - 2
        // skips both and finds the newline before the caption; one further is the opening
        // backtick, two further the path.
        const auto caption = text.rfind('\n', block - 2) + 2;  // past the line's backtick
        // The opening fence with its two newlines is 9 characters long: 1 + 3 + 4 + 1.
        const auto body = block + 9;
        // Writes the text up to the closing fence under the path up to the closing backtick, which
        // rebuilds the documented folder layout.
        assets.Write(text.substr(caption, text.find('`', caption) - caption),
                     text.substr(body, text.find("```", body) - body));
        ++files;
    }
    // Without this count, a change in the document's formatting could leave out a block and show
    // up only as a puzzling load error.
    ASSERT_EQ(files, 2);

    TemplateLibrary library{assets.Root()};
    try {
        const Platform::SceneObject& crate = scene.Instantiate(*library.Load("units/Crate.json"));
        const MaterialPtr wood = crate.GetComponent<MeshRenderer>()->GetMaterial(0);
        ASSERT_NE(wood, nullptr);
        EXPECT_EQ(wood->Name(), "Wood");
        EXPECT_EQ(wood->GetColor(), (Color{0.55f, 0.4f, 0.25f, 1.0f}));
        EXPECT_TRUE(wood->IsInstancingEnabled());
    } catch (const DataError& error) {
        FAIL() << "the example in docs/level-format.md no longer loads: " << error.what();
    }
}

// One faulty input and the pieces its message must contain. The default crate is valid, so a case
// that breaks only the material can leave it out; a case that breaks the crate passes its own and
// keeps the material at a valid empty object.
struct ErrorCase {
    std::string name;
    std::string material;            // materials/Wood.json
    std::vector<std::string> parts;  // in this order in the message
    std::string crate = Crate();
};

std::vector<ErrorCase> Cases() {
    // The parts are searched for inside the message, so whatever precedes the assets folder in a
    // full path does not matter.
    const std::string wood = "assets/materials/Wood.json: ";
    const std::string colorExpected =
        wood + "color: expected [r, g, b, a], four numbers each from 0 to 1, found ";
    // Most colour cases also pin how the found value is quoted. ColorOfStrings checks only the
    // text before it.
    return {
        {"ColorOfThreeNumbers", R"({"color": [1, 0, 0]})", {colorExpected + "[1, 0, 0]"}},
        {"ColorOfFiveNumbers",
         R"({"color": [1, 0, 0, 1, 1]})",
         {colorExpected + "[1, 0, 0, 1, 1]"}},
        {"ColorAboveOne", R"({"color": [1, 0, 1.5, 1]})", {colorExpected + "[1, 0, 1.5, 1]"}},
        {"AlphaBelowZero", R"({"color": [1, 0, 0, -0.1]})", {colorExpected + "[1, 0, 0, -0.1]"}},
        {"ColorOfStrings", R"({"color": ["red", 0, 0, 1]})", {colorExpected}},
        {"ColorAsAName", R"({"color": "red"})", {colorExpected + "\"red\""}},
        {"InstancingNotABool",
         R"({"enableInstancing": 1})",
         {wood + "enableInstancing: expected a bool, found 1"}},
        {"UnknownKey",
         R"({"colour": [1, 1, 1, 1]})",
         {wood + R"(unknown key "colour" (known keys: color, enableInstancing))"}},
        {"RootNotAnObject", "[1, 1, 1, 1]", {wood + "expected a material object at the root"}},
        {"MaterialFileMissing",
         "{}",
         {"assets/Crate.json: object 'Crate': component MeshRenderer: field _materials: "
          R"(expected a list of material, found {"material": "materials/Oak.json"} (no such )"
          "file: '",
          "materials/Oak.json')"},
         Crate(R"([{"material": "materials/Oak.json"}])")},
        {"MaterialGivenAsAPlainPath",
         "{}",
         {"field _materials: expected a list of material, found \"materials/Wood.json\""},
         Crate(R"(["materials/Wood.json"])")},
        {"MaterialOutsideTheAssets",
         "{}",
         {"field _materials: ", "(the path leads out of the assets folder)"},
         Crate(R"([{"material": "../Wood.json"}])")},
        {"UnknownShape",
         "{}",
         {"component MeshFilter: field _shape: expected a string, found \"pyramid\" (one of "
          R"("box", "sphere", "capsule", "cylinder", "cone", "plane", "custom"))"},
         Crate(R"([{"material": "materials/Wood.json"}])", "pyramid")},
    };
}

// GoogleTest finds this through the parameter's type and prints the case name in its output in
// place of the raw bytes of the struct.
void PrintTo(const ErrorCase& error, std::ostream* out) { *out << error.name; }

// Nothing is instantiated here, so the suite needs no scene, and each case makes its own assets.
class MaterialErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(MaterialErrorTest, IsOneLineNamingTheFileTheFieldAndWhatWasExpected) {
    const ErrorCase& error = GetParam();
    Testing::TempAssets assets;
    assets.Write("Crate.json", error.crate);
    assets.Write("materials/Wood.json", error.material);
    try {
        TemplateLibrary library{assets.Root()};
        // Only the crate is asked for. Errors in Wood.json must surface here too, because loading
        // a template also loads the materials it names.
        library.Load("Crate.json");
        FAIL() << "loaded without an error";
    } catch (const DataError& thrown) {
        const std::string message = thrown.what();
        // The search for each part begins where the previous one ended, so the parts must appear
        // in order and cannot overlap, while other text may stand between them. For the missing
        // file, this lets the folder of the temporary assets come between "file: '" and
        // "materials/Oak.json')".
        std::size_t from = 0;
        for (const std::string& part : error.parts) {
            const std::size_t at = message.find(part, from);
            ASSERT_NE(at, std::string::npos) << "no \"" << part << "\" in order in\n" << message;
            from = at + part.size();
        }
        // A message spread over several lines would break the promise of one line per error, even
        // with all parts found.
        EXPECT_THAT(message, Not(HasSubstr("\n")));
    }
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(MaterialLoading, MaterialErrorTest, ::testing::ValuesIn(Cases()),
                         [](const auto& test) { return test.param.name; });

TEST(MaterialReference, TheComponentListShowsTheFlagTheMaterialsAndTheShapes) {
    auto& registry = Platform::ComponentRegistry::Instance();
    // Limits the output to the two component types that draw meshes.
    const Platform::ComponentType* types[] = {registry.Find("MeshFilter"),
                                              registry.Find("MeshRenderer")};
    std::ostringstream out;
    Platform::WriteComponentReference(out, types);
    // Whole table rows are compared, up to the newline, so a changed type, default or list of
    // choices fails as well as a missing field.
    EXPECT_THAT(out.str(), HasSubstr("| `_enabled` | bool | `true` |  |  |\n"));
    EXPECT_THAT(out.str(), HasSubstr("| `_materials` | list of material | `[]` |  |  |\n"));
    EXPECT_THAT(out.str(), HasSubstr("| `_shape` | string | `\"box\"` | one of `box`, `sphere`, "
                                     "`capsule`, `cylinder`, `cone`, `plane`, `custom` |  |\n"));
}

}  // namespace
