// The first level drawn by the real back end on Mesa's software GL, offscreen,
// against a committed picture: a change to meshes, colours, light, shadows or
// the camera shows here. After a change to the look that is meant, regenerate
// the picture with SKYHOIST_UPDATE_GOLDEN=1 and look at it before committing.
#include "tests/support/OffscreenPicture.h"
#include "tests/support/RunSkyhoist.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using ::testing::HasSubstr;
using Testing::OffscreenRun;
using Testing::Picture;
using Testing::RunSkyhoist;
using Testing::TempFolder;

const std::filesystem::path Golden =
    std::filesystem::path{SKYHOIST_PLAYS}.parent_path() / "golden" / "Level1.png";

// A pixel differs when any channel is off by more than this; the picture
// matches when at most MaxDifferingShare of its pixels differ.
constexpr int ChannelTolerance = 8;
constexpr double MaxDifferingShare = 0.01;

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

    const Picture actual = Testing::ReadPicture(shot);
    const Picture expected = Testing::ReadPicture(Golden);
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
        return Testing::ReadPicture(shot);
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
        const Picture picture = Testing::ReadPicture(shot);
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
