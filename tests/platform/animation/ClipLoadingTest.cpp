/*
 * Checks how animation clips are read from JSON, matched against the bones of the character that
 * plays them, and shared between templates. Small string builders compose the character and clip
 * text; each test writes that text into a temporary assets folder and loads it through a
 * TemplateLibrary. The parameterised suite feeds in one faulty clip or character per ErrorCase and
 * checks the text of the DataError that loading throws, so it needs no scene. The fixture tests
 * load files that are meant to work, and the last of them plays the result in a scene for some
 * frames.
 */
#include "platform/animation/Animator.h"
#include "platform/data/ComponentReference.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/ObjectTemplate.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Platform::ClipPtr;
using Platform::DataError;
using Platform::EulerDegrees;
using Platform::TemplateLibrary;
using Platform::Vec3;
using ::testing::HasSubstr;
using ::testing::Not;
using Testing::SameRotation;

// A character with the bones Hips/Spine/Arm.R whose animator plays clips/Wave.json.
std::string Character(const std::string& clips = R"([{"clip": "clips/Wave.json"}])",
                      const std::string& extraChildren = "") {
    return R"({"name": "Waver", "components": [{"type": "Animator", "_clips": )" + clips +
           R"(}], "children": [)" + extraChildren +
           R"({"name": "Hips", "children": [{"name": "Spine", "children": [{"name": "Arm.R"}]}]}]})";
}

// `head` is pasted in before the bones, so a case can break the length or add an unknown key there
// while the bones stay valid. It must hold at least one JSON member, because a comma follows it.
std::string Clip(const std::string& bones, const std::string& head = R"("length": 1)") {
    return "{" + head + R"(, "bones": )" + bones + "}";
}

// Hips turned by these rotation keys.
std::string HipsTurning(const std::string& keys) {
    return Clip(R"([{"path": "Hips", "rotation": [)" + keys + "]}]");
}

// One key at time 0 fits a clip of whatever length, so a case built on it fails for the reason it
// names and not for its keys.
const std::string Still = R"({"time": 0, "value": [0, 0, 0]})";

// Times are the whole seconds 0 to count - 1, so they rise as keys must. With 7201 keys the last
// one stands at 7200 s.
std::string ManyKeys(std::size_t count) {
    std::string keys;
    for (std::size_t i = 0; i < count; ++i) {
        keys += (i ? ", " : "") + std::string{R"({"time": )"} + std::to_string(i) +
                R"(, "value": [0, 0, 0]})";
    }
    return keys;
}

// Each path carries its index, so no bone is listed twice, and each has one valid key. The number
// of bones is then the rule that ManyBones(257) breaks first.
std::string ManyBones(std::size_t count) {
    std::string bones;
    for (std::size_t i = 0; i < count; ++i) {
        bones += (i ? ", " : "") + std::string{R"({"path": "Bone )"} + std::to_string(i) +
                 R"(", "rotation": [)" + Still + "]}";
    }
    return "[" + bones + "]";
}

// One faulty load and the message it must give. Most cases spoil the clip and keep the default
// character; those about bone lookup or the clip reference itself may replace the character
// instead.
struct ErrorCase {
    std::string name;
    std::string clip;                // clips/Wave.json
    std::vector<std::string> parts;  // in this order in the message
    std::string character = Character();
};

// Some cases also pin down which check speaks first. TooManyKeys has 7201 keys in a clip of length
// 7300, and the length is what gets reported. With the length cut to a legal 3600, the keys still
// run on to 7200 s, yet the message must be about the count, so keys are counted before their
// times are held against the length. The value 1e39 is valid JSON but exceeds the largest float,
// about 3.4e38.
std::vector<ErrorCase> Cases() {
    // Faults inside a clip are reported under the clip's own path. BoneThatNamesNoObject expects
    // the character's path, object and field ahead of it, since a missing bone concerns both
    // files.
    const std::string wave = "assets/clips/Wave.json: ";
    return {
        {"BoneThatNamesNoObject",
         Clip(R"([{"path": "Hips/Spine/Arm.L", "rotation": [)" + Still + "]}]"),
         {"assets/Waver.json: object 'Waver': component Animator: field _clips: clip ", wave,
          "bone 'Hips/Spine/Arm.L': no object has this path below the animator's object"}},
        {"BoneThatNamesTwoObjects",
         HipsTurning(Still),
         {"field _clips: clip ", "bone 'Hips': 2 objects have this path"},
         Character(R"([{"clip": "clips/Wave.json"}])", R"({"name": "Hips"}, )")},
        {"KeysOutOfOrder",
         HipsTurning(R"({"time": 0.5, "value": [0, 0, 0]}, {"time": 0.25, "value": [0, 0, 0]})"),
         {wave + "bone 'Hips': rotation[1]: time 0.25 comes before rotation[0]'s time 0.5 "
                 "(key times must rise)"}},
        {"KeyTimeRepeated",
         HipsTurning(R"({"time": 0.5, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 9, 0]})"),
         {wave + "bone 'Hips': rotation[1]: time 0.5 repeats rotation[0]'s time 0.5"}},
        {"NoBones", Clip("[]"), {wave + "bones: expected an array of at least one bone, found []"}},
        {"NoBonesKey", R"({"length": 1})", {wave + "bones: expected an array", "found nothing"}},
        {"BoneWithoutKeys",
         Clip(R"([{"path": "Hips", "rotation": []}])"),
         {wave + R"(bone 'Hips': expected "rotation" or "position" keys, found none)"}},
        {"ValueBeyondAFloat",
         HipsTurning(R"({"time": 0, "value": [1e39, 0, 0]})"),
         {wave + "bone 'Hips': rotation[0]: value: expected [x, y, z] Euler degrees as finite "
                 "numbers, found "}},
        {"TimeBeyondAFloat",
         HipsTurning(R"({"time": 1e39, "value": [0, 0, 0]})"),
         {wave + "bone 'Hips': rotation[0]: time: expected a finite number of seconds"}},
        {"PositionOutsideTheWorld",
         Clip(R"([{"path": "Hips", "position": [{"time": 0, "value": [0, 2e6, 0]}]}])"),
         {wave + "bone 'Hips': position[0]: value: expected [x, y, z] each from -1000000 to "
                 "1000000"}},
        {"LengthZero",
         Clip(R"([{"path": "Hips", "rotation": [)" + Still + "]}]", R"("length": 0)"),
         {wave + "length: expected seconds above 0, at most 3600, found 0"}},
        {"LengthNegative",
         Clip(R"([{"path": "Hips", "rotation": [)" + Still + "]}]", R"("length": -1)"),
         {wave + "length: expected seconds above 0", "found -1"}},
        {"LengthMissing",
         R"({"bones": [{"path": "Hips", "rotation": [)" + Still + "]}]}",
         {wave + "length: expected seconds above 0", "found nothing"}},
        {"KeyBeyondTheLength",
         HipsTurning(Still + R"(, {"time": 1.5, "value": [0, 0, 0]})"),
         {wave + "bone 'Hips': rotation[1]: time 1.5 lies outside the clip, which runs from 0 "
                 "to its length 1"}},
        {"KeyBeforeTheStart",
         HipsTurning(R"({"time": -0.5, "value": [0, 0, 0]})"),
         {wave + "bone 'Hips': rotation[0]: time -0.5 lies outside the clip"}},
        {"TooManyKeys",
         Clip(R"([{"path": "Hips", "rotation": [)" + ManyKeys(7201) + "]}]", R"("length": 7300)"),
         {wave + "length: expected seconds above 0, at most 3600"}},
        {"TooManyKeysInALongEnoughClip",
         Clip(R"([{"path": "Hips", "rotation": [)" + ManyKeys(7201) + "]}]", R"("length": 3600)"),
         {wave + "bone 'Hips': rotation: expected at most 7200 keys, found 7201"}},
        {"TooManyBones", Clip(ManyBones(257)), {wave + "bones: expected at most 256 bones"}},
        {"BoneListedTwice",
         Clip(R"([{"path": "Hips", "rotation": [)" + Still +
              R"(]}, {"path": "Hips", "position": [{"time": 0, "value": [0, 0, 0]}]}])"),
         {wave + "bone 'Hips': listed twice"}},
        {"UnknownKeyInAKey",
         HipsTurning(R"({"time": 0, "value": [0, 0, 0], "ease": "in"})"),
         {wave + R"(bone 'Hips': rotation[0]: unknown key "ease" (known keys: time, value))"}},
        {"UnknownKeyInTheClip",
         Clip(R"([{"path": "Hips", "rotation": [)" + Still + "]}]", R"("length": 1, "speed": 2)"),
         {wave + R"(unknown key "speed" (known keys: name, length, loop, bones))"}},
        {"ClipGivenAsAPlainPath",
         HipsTurning(Still),
         {"field _clips: expected a list of clip, found \"clips/Wave.json\""},
         Character(R"(["clips/Wave.json"])")},
        {"ClipFileMissing",
         HipsTurning(Still),
         {R"(field _clips: expected a list of clip, found {"clip": "clips/Run.json"} (no such )"
          "file: '",
          "clips/Run.json')"},
         Character(R"([{"clip": "clips/Run.json"}])")},
        {"ClipOutsideTheAssets",
         HipsTurning(Still),
         {"(the path leads out of the assets folder)"},
         Character(R"([{"clip": "../Wave.json"}])")},
    };
}

class ClipLoadingErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// The expected parts are matched in order instead of comparing the whole message, which leaves
// room for text that varies, such as the folder the temporary assets lie in.
TEST_P(ClipLoadingErrorTest, IsOneLineNamingTheClipTheBoneAndTheKey) {
    const ErrorCase& error = GetParam();
    Testing::TempAssets assets;
    assets.Write("Waver.json", error.character);
    assets.Write("clips/Wave.json", error.clip);
    // A try block is used because the message has to be examined, not just the type. An exception
    // of another type passes the handler and fails the test through gtest.
    try {
        TemplateLibrary library{assets.Root()};
        library.Load("Waver.json");
        // FAIL records the failure and returns from the test, so a load that wrongly succeeds
        // cannot end as a pass.
        FAIL() << "loaded without an error";
    } catch (const DataError& thrown) {
        const std::string message = thrown.what();
        // Each search starts where the previous part ended, so parts must appear in the listed
        // order and may not overlap. A part found at 10 with 5 characters moves the next search to
        // 15.
        std::size_t from = 0;
        for (const std::string& part : error.parts) {
            const std::size_t at = message.find(part, from);
            // This has to be an ASSERT: going on with npos would make the sum below wrap round to
            // a small number and restart the search near the front.
            ASSERT_NE(at, std::string::npos) << "no \"" << part << "\" in order in\n" << message;
            from = at + part.size();
        }
        EXPECT_THAT(message, Not(HasSubstr("\n")));
    }
}

// The case name becomes the last part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ClipLoading, ClipLoadingErrorTest, ::testing::ValuesIn(Cases()),
                         [](const auto& test) { return test.param.name; });

class ClipLoadingTest : public Testing::SceneTest {
protected:
    Testing::TempAssets assets;
};

// The clip is reached by three routes: from a character at the root, from one in a subfolder, and
// by asking the library directly. All three must end at the same object.
TEST_F(ClipLoadingTest, AClipIsReadOncePerLibraryAndSharedByEveryFieldNamingIt) {
    assets.Write("clips/Wave.json", HipsTurning(Still + R"(, {"time": 1, "value": [0, 90, 30]})"));
    assets.Write("Waver.json", Character());
    // Clip paths are relative to the file that names them: from crowd/, "../clips/Wave.json" is
    // the same file as "clips/Wave.json" seen from the root. The same step up from a file at the
    // root would leave the assets, which is an error case above.
    assets.Write("crowd/Twin.json", Character(R"([{"clip": "../clips/Wave.json"}])"));
    TemplateLibrary library{assets.Root()};
    // Takes the first value of the root's first component. That is the clip list only because
    // Character() writes a single component with a single field; adding a field ahead of `_clips`
    // would make std::get throw.
    const auto clipOf = [](const Platform::ObjectTemplate& loaded) {
        const auto& list = std::get<std::vector<Platform::FieldValue>>(
            loaded.Root().components.front().values.front().second.value);
        return std::get<ClipPtr>(list.front().value);
    };
    const ClipPtr clip = clipOf(*library.Load("Waver.json"));
    // Comparing the shared pointers tests identity, so a second clip with equal contents would
    // fail here.
    EXPECT_EQ(clipOf(*library.Load("crowd/Twin.json")), clip);
    EXPECT_EQ(library.LoadClip("clips/Wave.json"), clip);

    EXPECT_EQ(clip->Name(), "Wave") << "named after its file";
    EXPECT_EQ(clip->Length(), 1.0f);
    EXPECT_FALSE(clip->IsLooping());
    EXPECT_TRUE(SameRotation(clip->Tracks().front().RotationAt(1.0f), EulerDegrees({0, 90, 30})));
}

// The clip moves a bone "Flag" that the bearer itself lacks and that Level.json adds where it
// places the bearer. Bones must therefore be looked up in the finished tree of the template being
// loaded, not in each nested template on its own.
TEST_F(ClipLoadingTest, BonesAddedByAPlacementCountForTheTemplateThatPlacesIt) {
    assets.Write("clips/Wave.json", Clip(R"([{"path": "Flag", "rotation": [)" + Still + "]}]"));
    assets.Write("Bearer.json", Character(R"([{"clip": "clips/Wave.json"}])"));
    assets.Write("Level.json", R"({"name": "Level", "children": [
        {"template": "Bearer.json", "children": [{"name": "Flag"}]}]})");
    TemplateLibrary library{assets.Root()};
    EXPECT_NO_THROW(library.Load("Level.json"));
    // Run after the level has loaded through the same library, so having met Bearer.json as a
    // nested template must not let it pass when it is loaded by itself.
    EXPECT_THROW(library.Load("Bearer.json"), DataError) << "alone it lacks the flag";
}

// A component's row gives the field's name, kind, default and range. An empty default list prints
// as `[]`, and a field without a range leaves that column blank.
TEST_F(ClipLoadingTest, TheComponentReferenceShowsTheClipList) {
    const Platform::ComponentType* types[] = {
        Platform::ComponentRegistry::Instance().Find("Animator")};
    std::ostringstream out;
    Platform::WriteComponentReference(out, types);
    EXPECT_THAT(out.str(), HasSubstr("| `_clips` | list of clip | `[]` |  |  |\n"));
    EXPECT_THAT(out.str(), HasSubstr("| `_speed` | float | `1` | -10 to 10 |  |\n"));
}

// The example of docs/level-format.md's "Animation clips": its JSON blocks, each after a
// line that starts with the file's path in backticks.
TEST_F(ClipLoadingTest, TheDocumentedExampleLoadsAndPlays) {
    const fs::path doc = fs::path{SKYHOIST_ASSETS}.parent_path() / "docs/level-format.md";
    std::ifstream in{doc};
    // If the document cannot be opened, the text is empty, the heading is not found and the ASSERT
    // below stops the test.
    const std::string text{std::istreambuf_iterator<char>{in}, {}};
    const auto section = text.find("\n## Animation clips\n");
    // Starting at section + 1 skips the section's own heading. If no later heading follows, the
    // result is npos, which still works as the loop's upper bound: the loop ends once find also
    // returns npos.
    const auto sectionEnd = text.find("\n## ", section + 1);
    ASSERT_NE(section, std::string::npos) << doc << " lost its section on clips";
    int files = 0;
    for (auto block = text.find("\n```json\n", section); block < sectionEnd;
         block = text.find("\n```json\n", block + 1)) {
        // `block` is the line break just before the fence. Searching back from block - 2 also
        // steps over one blank line between caption and fence, and the 2 added passes the line
        // break found and the opening backtick.
        const auto caption = text.rfind('\n', block - 2) + 2;  // past the line's backtick
        // The opening fence, with the line breaks on both sides of it, is 9 characters long.
        const auto body = block + 9;
        assets.Write(text.substr(caption, text.find('`', caption) - caption),
                     text.substr(body, text.find("```", body) - body));
        ++files;
    }
    // Catches captions or fences that changed form, which would otherwise leave files unwritten
    // and show up as a puzzling load error.
    ASSERT_EQ(files, 2);

    TemplateLibrary library{assets.Root()};
    Platform::SceneObject* waver = nullptr;
    try {
        waver = &scene.Instantiate(*library.Load("characters/Waver.json"));
    } catch (const DataError& error) {
        FAIL() << "the example in docs/level-format.md no longer loads: " << error.what();
    }
    RunFrames(1 + 15);  // a quarter of the way to the arm's highest key
    const Platform::Transform& arm = *waver->GetTransform().Find("Hips/Spine/Arm.R");
    // The expected pose follows from the keys in the document, so changing the example there means
    // working out these numbers again. The arm covers rotation keys and the hips position keys.
    EXPECT_TRUE(SameRotation(arm.GetLocalRotation(), EulerDegrees({0, 0, 100}), 1e-6f));
    EXPECT_TRUE(Testing::VecNear(waver->GetTransform().Find("Hips")->GetLocalPosition(),
                                 Vec3{0, 1.025f, 0}));
}

}  // namespace
