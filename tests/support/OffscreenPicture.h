#pragma once
// For tests that run the skyhoist binary to draw a screenshot and read it back.

#include <stb/stb_image.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Testing {

// A PNG read back: RGBA, rows from the top as the file holds them.
struct Picture {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels{nullptr, &stbi_image_free};

    std::array<int, 3> At(int x, int y) const {
        const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
        return {p[0], p[1], p[2]};
    }
};

// Null pixels when the file is missing or no PNG (stbi_failure_reason says why).
inline Picture ReadPicture(const std::filesystem::path& file) {
    Picture picture;
    int channels = 0;
    picture.pixels.reset(
        stbi_load(file.c_str(), &picture.width, &picture.height, &channels, STBI_rgb_alpha));
    return picture;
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

}  // namespace Testing
