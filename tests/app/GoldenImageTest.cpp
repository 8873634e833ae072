// The first level drawn by the real back end on Mesa's software GL, offscreen,
// against a committed picture: a change to meshes, colours, light, shadows or
// the camera shows here. After a change to the look that is meant, regenerate
// the picture with SKYHOIST_UPDATE_GOLDEN=1 and look at it before committing.
#include "tests/support/RunSkyhoist.h"

#include <gmock/gmock.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

using ::testing::HasSubstr;
using Testing::RunSkyhoist;
using Testing::TempFolder;

const std::filesystem::path Golden =
    std::filesystem::path{SKYHOIST_PLAYS}.parent_path() / "golden" / "Level1.png";

// A pixel differs when any channel is off by more than this; the picture
// matches when at most MaxDifferingShare of its pixels differ.
constexpr int ChannelTolerance = 8;
constexpr double MaxDifferingShare = 0.01;

struct Picture {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels{nullptr, &stbi_image_free};
};

Picture Read(const std::filesystem::path& file) {
    Picture picture;
    int channels = 0;
    picture.pixels.reset(
        stbi_load(file.c_str(), &picture.width, &picture.height, &channels, STBI_rgb_alpha));
    return picture;
}

double DifferingShare(const Picture& a, const Picture& b) {
    const std::size_t count = static_cast<std::size_t>(a.width) * a.height;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t c = 0; c < 4; ++c) {
            if (std::abs(a.pixels.get()[i * 4 + c] - b.pixels.get()[i * 4 + c]) >
                ChannelTolerance) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(count);
}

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

// No display, whatever the machine has: the same path CI takes. Mesa's EGL
// leaks a few hundred bytes by the end of any process that makes a context
// (a bare SDL program does too), so a sanitized run of the drawing skips the
// leak check; every other run keeps it.
struct OffscreenRun {
    ScopedEnvironment video{"SDL_VIDEODRIVER", "offscreen"};
    ScopedEnvironment leaks{
        "ASAN_OPTIONS",
        std::string{std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : ""} +
            ":detect_leaks=0"};
};

TEST(GoldenImage, LevelOneAtAFixedSeedAndFrameMatchesTheCommittedPicture) {
    const OffscreenRun offscreen;
    const TempFolder folder;
    const std::filesystem::path shot = folder.Path() / "Level1.png";
    const std::string level = std::string{SKYHOIST_ASSETS} + "/levels/Level1.json";
    const auto result = RunSkyhoist("--screenshot " + shot.string() + " --level " + level +
                                        " --frames 120 --seed 7 --screen 270x480",
                                    120);
    ASSERT_EQ(result.exitCode, 0) << "no picture; is the GL stack (scripts/setup.sh) installed? "
                                  << result.err;
    if (std::getenv("SKYHOIST_UPDATE_GOLDEN")) {
        std::filesystem::copy_file(shot, Golden, std::filesystem::copy_options::overwrite_existing);
    }

    const Picture actual = Read(shot);
    const Picture expected = Read(Golden);
    ASSERT_TRUE(actual.pixels) << "the screenshot is no PNG: " << stbi_failure_reason();
    ASSERT_TRUE(expected.pixels) << Golden << " is missing or no PNG";
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    const double share = DifferingShare(actual, expected);
    if (share > MaxDifferingShare) {
        const std::filesystem::path kept =
            std::filesystem::temp_directory_path() / "skyhoist-golden-Level1-actual.png";
        std::filesystem::copy_file(shot, kept, std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << share * 100.0 << " % of pixels differ by more than " << ChannelTolerance
                      << " (at most " << MaxDifferingShare * 100.0 << " % may); the picture "
                      << "drawn is kept at " << kept;
    }
}

// The overlay darkens a panel at the top-left and writes light text on it;
// the rest of the picture is the one drawn without it.
TEST(GoldenImage, TheFrameOverlayDrawsATopLeftPanelWithTextAndNothingElsewhere) {
    const OffscreenRun offscreen;
    const TempFolder folder;
    const std::string level = std::string{SKYHOIST_ASSETS} + "/levels/Level1.json";
    const auto shoot = [&](const std::string& name, const std::string& extra) {
        const std::filesystem::path shot = folder.Path() / name;
        const auto result = RunSkyhoist("--screenshot " + shot.string() + " --level " + level +
                                            " --frames 120 --seed 7 --screen 270x480" + extra,
                                        120);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return Read(shot);
    };
    const Picture actual = shoot("Overlay.png", " --overlay");
    const Picture expected = shoot("Plain.png", "");
    ASSERT_TRUE(actual.pixels && expected.pixels);
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);

    // At 270x480 the lines are 13 px: the panel spans about 7..162 x 7..81.
    const auto brightness = [](const Picture& picture, int x, int y) {
        const unsigned char* pixel = picture.pixels.get() + (y * picture.width + x) * 4;
        return pixel[0] + pixel[1] + pixel[2];
    };
    int darker = 0;
    int panel = 0;
    int lightText = 0;
    int changedOutside = 0;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const int now = brightness(actual, x, y);
            const int before = brightness(expected, x, y);
            if (x >= 12 && x < 80 && y >= 12 && y < 70) {
                ++panel;
                darker += now < before - 30 ? 1 : 0;
                lightText += now > before + 150 ? 1 : 0;
            } else if (x >= 180 || y >= 100) {
                changedOutside += std::abs(now - before) > ChannelTolerance ? 1 : 0;
            }
        }
    }
    EXPECT_GT(darker, panel / 2) << "the panel shades what is under it";
    EXPECT_GT(lightText, panel / 50) << "text is drawn on the panel";
    EXPECT_EQ(changedOutside, 0);
}

// The designers' shapes are unlit: the helicopter's limits come out in their
// own amber, which the game's picture hardly has (the banner's beads).
TEST(GoldenImage, DebugShapesShowTheHelicoptersLimitsOnlyWhenAskedFor) {
    const OffscreenRun offscreen;
    const TempFolder folder;
    const std::string level = std::string{SKYHOIST_ASSETS} + "/levels/Level1.json";
    const auto amberPixels = [&](const std::string& extra) {
        const std::filesystem::path shot = folder.Path() / "Shapes.png";
        const auto result = RunSkyhoist("--screenshot " + shot.string() + " --level " + level +
                                            " --frames 60 --seed 7 --screen 270x480" + extra,
                                        120);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const Picture picture = Read(shot);
        int amber = 0;
        for (int i = 0; picture.pixels && i < picture.width * picture.height; ++i) {
            const unsigned char* p = picture.pixels.get() + i * 4;
            amber += p[0] > 235 && std::abs(p[1] - 217) < 12 && p[2] < 80 ? 1 : 0;
        }
        return amber;
    };
    const int plain = amberPixels("");
    EXPECT_LT(plain, 50);
    EXPECT_GT(amberPixels(" --debug-shapes"), plain + 200);
}

TEST(GoldenImage, AScreenshotThatCannotBeWrittenIsRefusedInOneLine) {
    const OffscreenRun offscreen;
    const TempFolder folder;
    const std::filesystem::path shot = folder.Path() / "no such folder" / "shot.png";
    const auto result =
        RunSkyhoist("--screenshot '" + shot.string() + "' --frames 1 --screen 16x16", 60);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, HasSubstr("shot.png"));
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
