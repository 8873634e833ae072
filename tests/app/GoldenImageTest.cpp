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
