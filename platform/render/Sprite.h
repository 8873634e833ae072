#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Sprite;
using SpritePtr = std::shared_ptr<const Sprite>;

// A picture for the user interface: a PNG from the assets, read once per file
// like a material, as 8-bit RGBA rows from the top. Holds no GL; the window
// uploads it the first time it draws it.
class Sprite {
public:
    Sprite(std::string file, int width, int height, std::vector<std::uint8_t> rgba);

    // The file as the library shows it.
    const std::string& File() const { return _file; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }

private:
    std::string _file;
    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
};

// Reads a PNG (or any picture stb_image knows); throws DataError naming
// `display` and what is wrong when it cannot.
SpritePtr ReadSpriteFile(const std::string& path, const std::string& display);

}  // namespace Platform
