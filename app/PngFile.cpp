/*
 * Encodes RGBA pixels as PNG, the encoder's callback writing into the staged file's stream, and
 * commits only once encoding has succeeded.
 */
#include "app/PngFile.h"

#include <stb/stb_image_write.h>

#include <cstdio>
#include <stdexcept>

namespace Runner {
namespace {

void ToStream(void* stream, void* data, int size) {
    std::fwrite(data, 1, static_cast<std::size_t>(size), static_cast<std::FILE*>(stream));
}

}  // namespace

void WritePng(StagedFile& file, const std::vector<std::uint8_t>& rgba, int width, int height) {
    // Rows lie back to back at four bytes a pixel, so a picture 1080 wide has a stride of 4320.
    if (stbi_write_png_to_func(&ToStream, file.Stream(), width, height, 4, rgba.data(),
                               width * 4) == 0) {
        throw std::runtime_error{"the screenshot cannot be encoded as PNG"};
    }
    file.Commit();
}

}  // namespace Runner
