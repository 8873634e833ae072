/*
 * Turns a picture file into a shared, read-only Sprite. The size is read first and held against
 * MaxSide, and only then are the pixels decoded and copied, so an oversized picture is refused
 * before its pixels are unpacked. Each failed step reports through Fail under the display name.
 */
#include "platform/render/Sprite.h"

#include "platform/data/DataSite.h"

#include <stb/stb_image.h>

#include <memory>
#include <string>

namespace Platform {
namespace {

// Large enough for any menu picture; keeps a hostile file from asking for gigabytes.
constexpr int MaxSide = 4096;

}  // namespace

Sprite::Sprite(std::string file, int width, int height, std::vector<std::uint8_t> rgba)
    : _file(std::move(file)), _width(width), _height(height), _pixels(std::move(rgba)) {}

SpritePtr ReadSpriteFile(const std::string& path, const std::string& display) {
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info(path.c_str(), &width, &height, &channels)) {
        Fail({display},
             std::string{"expected a PNG picture, found a file stb_image cannot read ("} +
                 stbi_failure_reason() + ")");
    }
    if (width > MaxSide || height > MaxSide) {
        Fail({display}, "expected a picture at most " + std::to_string(MaxSide) +
                            " pixels a side, found " + std::to_string(width) + " x " +
                            std::to_string(height));
    }
    // The 4 asks for RGBA whatever the file stores; `channels` still receives the file's own
    // count. The unique_ptr frees stb_image's buffer even if the copy below throws.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels{
        stbi_load(path.c_str(), &width, &height, &channels, 4), stbi_image_free};
    if (!pixels) {
        Fail({display}, std::string{"expected a PNG picture, found one that does not decode ("} +
                            stbi_failure_reason() + ")");
    }
    // Widened before multiplying: 4096 x 4096 x 4 gives 67108864 bytes.
    const auto bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    return std::make_shared<const Sprite>(
        display, width, height, std::vector<std::uint8_t>(pixels.get(), pixels.get() + bytes));
}

}  // namespace Platform
