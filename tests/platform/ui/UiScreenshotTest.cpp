// The window back end draws the user interface over the 3D picture: a tiny
// canvas in a test scene, shot offscreen on Mesa's software GL.
#include "tests/support/RunSkyhoist.h"

#include <gmock/gmock.h>
#include <stb/stb_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

using Testing::RunSkyhoist;
using Testing::TempFolder;

const std::filesystem::path Scene =
    std::filesystem::path{SKYHOIST_PLAYS}.parent_path().parent_path() / "platform" / "ui" /
    "UiScreenshot.json";

// Sets an environment variable for the runs a test starts, and puts it back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : _name(name) {
        if (const char* before = std::getenv(name)) {
            _before = before;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() { _before ? setenv(_name, _before->c_str(), 1) : unsetenv(_name); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* _name;
    std::optional<std::string> _before;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels{nullptr, &stbi_image_free};

    // Rows from the top, as the PNG holds them.
    std::array<int, 3> At(int x, int y) const {
        const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
        return {p[0], p[1], p[2]};
    }
};

// At 270 x 480 the canvas is a quarter of its reference: the red band fills the
// lower half, the dark label panel spans 12..258 across and 50..150 down, and
// "x 0" sits white in its middle. A hidden green panel covers everything.
TEST(UiScreenshot, RectanglesAndTextShowOverTheSceneAndHiddenElementsDoNot) {
    const ScopedEnvironment video{"SDL_VIDEODRIVER", "offscreen"};
    // Mesa's EGL leaks a little by the end of any process that makes a context.
    const ScopedEnvironment leaks{
        "ASAN_OPTIONS",
        std::string{std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : ""} +
            ":detect_leaks=0"};
    const TempFolder folder;
    const std::filesystem::path shot = folder.Path() / "Ui.png";
    const auto result = RunSkyhoist("--scene " + Scene.string() + " --screenshot " + shot.string() +
                                        " --frames 2 --screen 270x480",
                                    120);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Picture picture;
    int channels = 0;
    picture.pixels.reset(
        stbi_load(shot.c_str(), &picture.width, &picture.height, &channels, STBI_rgb_alpha));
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
