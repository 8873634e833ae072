/*
 * Checks that UI described in JSON loads into working elements and that bad data is refused with a
 * useful message. Menu() builds the text of a small menu with replaceable fields, which a test
 * writes into a temporary asset folder together with a button picture. A TemplateLibrary rooted in
 * that folder then loads the file, and the result is either instantiated in the scene and
 * inspected or caught as a DataError. Sprite paths resolve against the folder of the file naming
 * them, and a library hands out one shared sprite per picture.
 */
#include "platform/data/TemplateLibrary.h"
#include "platform/scene/ObjectTemplate.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/platform/ui/UITestSupport.h"

#include <gmock/gmock.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <string>

namespace {

using namespace Platform;
using ::testing::AllOf;
using ::testing::HasSubstr;
using UITesting::Near2;

// A start menu: a canvas, a dimmed panel with a label, and a button on a sprite.
std::string Menu(const std::string& labelFields = R"("_text": "Tap to start")",
                 const std::string& buttonImage = R"("_sprite": {"sprite": "ui/Button.png"})",
                 const std::string& panelRect = R"("_anchorMin": [0, 0], "_anchorMax": [1, 1])") {
    // The arguments are pasted in as they are, as members of a JSON object. Each must be a
    // comma-separated list of fields without a comma at either end, since the text around it
    // supplies those.
    return R"({"name": "UI", "components": [{"type": "Canvas", "_matchWidthOrHeight": 0.5}],
      "children": [
        {"name": "Start Panel", "components": [
          {"type": "RectTransform", )" +
           panelRect + R"(, "_sizeDelta": [0, 0]},
          {"type": "UIImage", "_color": [0, 0, 0], "_alpha": 0.5}],
         "children": [
          {"name": "Label", "components": [
            {"type": "RectTransform", "_anchoredPosition": [0, 300], "_sizeDelta": [800, 120]},
            {"type": "UIText", )" +
           labelFields + R"(}]},
          {"name": "Start Button", "components": [
            {"type": "RectTransform", "_sizeDelta": [400, 160]},
            {"type": "UIImage", )" +
           buttonImage + R"(},
            {"type": "UIButton", "_interactable": false}]}]}]})";
}

class UIDataTest : public UITesting::UITest {
protected:
    // A 2 x 1 picture: one red pixel, one half-transparent blue one.
    void WriteButtonPicture(const std::string& file = "ui/Button.png") {
        // Four bytes per pixel, red, green, blue and alpha, so the row of two pixels is 8 bytes
        // long, the stride passed below.
        const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
        const std::filesystem::path path = assets.Root() / file;
        std::filesystem::create_directories(path.parent_path());
        // A failed ASSERT leaves only this helper, not the test that called it, and it needs the
        // helper to return void.
        ASSERT_NE(stbi_write_png(path.c_str(), 2, 1, 4, pixels, 8), 0);
    }

    // Makes a new library for each call, so nothing cached by an earlier load can hide an error.
    // Text that loads without one gives "loaded", which contains none of the parts the error cases
    // look for.
    std::string LoadError(const std::string& text) {
        assets.Write("Menu.json", text);
        TemplateLibrary library{assets.Root()};
        try {
            library.Load("Menu.json");
        } catch (const DataError& error) {
            return error.what();
        }
        return "loaded";
    }

    Testing::TempAssets assets;
};

TEST_F(UIDataTest, EveryAuthoredFieldReachesTheElements) {
    WriteButtonPicture();
    assets.Write("Menu.json", Menu(R"("_text": "x 0", "_fontSize": 90, "_color": [1, 0.5, 0],
                                      "_alpha": 0.75, "_alignment": "left")"));
    TemplateLibrary library{assets.Root()};
    SceneObject& ui = scene.Instantiate(*library.Load("Menu.json"));

    const auto* menuCanvas = ui.GetComponent<Canvas>();
    ASSERT_NE(menuCanvas, nullptr);
    EXPECT_FLOAT_EQ(menuCanvas->MatchWidthOrHeight(), 0.5f);
    const SceneObject& panel = ui.GetTransform().GetChild(0).GetSceneObject();
    // The colour and the alpha are separate fields in the data and end up in one Color, with
    // _alpha as its fourth channel.
    EXPECT_EQ(panel.GetComponent<UIImage>()->GetColor(), (Color{0, 0, 0, 0.5f}));
    // Anchors from 0 to 1 with a zero _sizeDelta stretch the panel over its whole parent, so its
    // far corner is the screen's.
    EXPECT_TRUE(Near2(panel.GetComponent<RectTransform>()->ScreenRect().max, {1080, 1920}));

    const auto* label = panel.GetTransform().GetChild(0).GetSceneObject().GetComponent<UIText>();
    EXPECT_EQ(label->Text(), "x 0");
    EXPECT_FLOAT_EQ(label->FontSize(), 90.0f);
    EXPECT_EQ(label->GetColor(), (Color{1, 0.5f, 0, 0.75f}));
    EXPECT_EQ(label->Alignment(), TextAlignment::AlignLeft);

    // Children keep the order of the file: the label is child 0 and the button child 1.
    const SceneObject& button = panel.GetTransform().GetChild(1).GetSceneObject();
    EXPECT_FALSE(button.GetComponent<UIButton>()->IsInteractable());
    const SpritePtr& sprite = button.GetComponent<UIImage>()->GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Width(), 2);
    EXPECT_EQ(sprite->Height(), 1);
    // Byte 7 is the alpha of the second pixel, 1 * 4 + 3, so the picture's transparency came
    // through.
    EXPECT_EQ(sprite->Pixels()[7], 128);
}

TEST_F(UIDataTest, ASpriteIsReadOncePerLibraryAndSharedByEveryFieldNamingIt) {
    WriteButtonPicture();
    assets.Write("Menu.json", Menu());
    // From the menus folder the way to the same picture is ../ui/Button.png, so the two files name
    // it by different text.
    assets.Write("menus/Other.json",
                 Menu(R"("_text": "")", R"("_sprite": {"sprite": "../ui/Button.png"})"));
    TemplateLibrary library{assets.Root()};
    const auto spriteOf = [&](const char* file) {
        SceneObject& ui = scene.Instantiate(*library.Load(file));
        return ui.GetTransform()
            .GetChild(0)
            .GetChild(1)
            .GetSceneObject()
            .GetComponent<UIImage>()
            ->GetSprite();
    };

    // Compares the pointers and not the pixels: two separate reads of the same picture would fail
    // here.
    EXPECT_EQ(spriteOf("Menu.json"), spriteOf("menus/Other.json"));
}

struct ErrorCase {
    const char* name;
    std::string text;
    std::vector<std::string> parts;
};

// GoogleTest finds this by argument type and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class UIDataErrorTest : public UIDataTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(UIDataErrorTest, BadDataIsRefusedWithALineNamingWhereAndWhat) {
    // With a good picture in place, the field spoiled by the case is the one thing that can stop
    // the load.
    WriteButtonPicture();
    const std::string message = LoadError(GetParam().text);

    for (const std::string& part : GetParam().parts) {
        EXPECT_THAT(message, HasSubstr(part));
    }
    EXPECT_EQ(message.find('\n'), std::string::npos);
}

// Each case spoils one field and lists pieces that the message must contain: the path of the
// object, the component and field, and often the bad value itself. Matching pieces leaves the rest
// of the wording free to change.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIDataErrorTest,
    ::testing::Values(
        ErrorCase{"AnchorOutsideTheParent",
                  Menu(R"("_text": "")", R"("_alpha": 1)",
                       R"("_anchorMin": [0, -0.5], "_anchorMax": [1, 1])"),
                  {"Menu.json: object 'UI/Start Panel': component RectTransform: field _anchorMin",
                   "expected", "[0, -0.5]"}},
        ErrorCase{"AlignmentNotKnown",
                  Menu(R"("_alignment": "middle")"),
                  {"object 'UI/Start Panel/Label': component UIText: field _alignment", "middle",
                   "center"}},
        ErrorCase{"MissingSpriteFile",
                  Menu(R"("_text": "")", R"("_sprite": {"sprite": "ui/Nowhere.png"})"),
                  {"object 'UI/Start Panel/Start Button': component UIImage: field _sprite",
                   "no such file", "ui/Nowhere.png"}},
        ErrorCase{"SpriteNotAPath",
                  Menu(R"("_text": "")", R"("_sprite": "ui/Button.png")"),
                  {"component UIImage: field _sprite", "expected"}},
        ErrorCase{"ColourChannelAboveOne",
                  Menu(R"("_color": [1, 2, 0])"),
                  {"component UIText: field _color", "[1, 2, 0]"}}),
    [](const ::testing::TestParamInfo<ErrorCase>& test) { return std::string{test.param.name}; });

TEST_F(UIDataTest, ASpriteFileThatIsNoPictureIsNamedInTheError) {
    // The file exists under the name the default menu uses, so the load gets past the missing-file
    // check and fails on decoding.
    assets.Write("ui/Button.png", "not a picture at all");

    const std::string message = LoadError(Menu());

    EXPECT_THAT(message, AllOf(HasSubstr("ui/Button.png"), HasSubstr("expected a PNG picture")));
}

}  // namespace
