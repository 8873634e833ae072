// The window back end draws the user interface over the 3D picture: a tiny
// canvas in a test scene, shot offscreen on Mesa's software GL.
#include "tests/support/OffscreenPicture.h"
#include "tests/support/RunSkyhoist.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Testing::RunSkyhoist;
using Testing::TempFolder;

const std::filesystem::path Scene =
    std::filesystem::path{SKYHOIST_PLAYS}.parent_path().parent_path() / "platform" / "ui" /
    "UiScreenshot.json";

// At 270 x 480 the canvas is a quarter of its reference: the red band fills the
// lower half, the dark label panel spans 12..258 across and 50..150 down, and
// "x 0" sits white in its middle. A hidden green panel covers everything.
TEST(UiScreenshot, RectanglesAndTextShowOverTheSceneAndHiddenElementsDoNot) {
    const Testing::OffscreenRun offscreen;
    const TempFolder folder;
    const std::filesystem::path shot = folder.Path() / "Ui.png";
    const auto result = RunSkyhoist("--scene " + Scene.string() + " --screenshot " + shot.string() +
                                        " --frames 2 --screen 270x480",
                                    120);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Testing::Picture picture = Testing::ReadPicture(shot);
    ASSERT_TRUE(picture.pixels) << stbi_failure_reason();
    ASSERT_EQ(picture.width, 270);

    EXPECT_THAT(picture.At(135, 400), ::testing::ElementsAre(230, 26, 26));  // the band
    EXPECT_THAT(picture.At(20, 100), ::testing::ElementsAre(13, 13, 26));    // the panel's edge
    const auto sky = picture.At(135, 200);
    EXPECT_GT(sky[2], sky[1]) << "the hidden green panel shows";
    int white = 0;
    for (int y = 60; y < 140; ++y) {
        for (int x = 60; x < 210; ++x) {
            const auto p = picture.At(x, y);
            white += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 300) << "the label's glyphs are missing";
}

}  // namespace
