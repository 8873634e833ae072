/*
 * Bakes a font's printable ASCII into a coverage bitmap once, in the constructor, and afterwards
 * only reads the result. The constructor checks the font's bytes, packs the glyphs, adds a solid
 * block below them, then stores metrics, glyph boxes and a kerning table. Layout and TextWidth
 * both step through text with Walk in baked pixels and scale the outcome, so drawn text and
 * measured width agree.
 */
#include "platform/render/FontAtlas.h"

// The one translation unit that compiles stb_truetype; static, so its
// functions cannot clash with the copy inside Debian's libstb.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace Platform {
namespace {

constexpr int AtlasWidth = 512;
// Rows tried in turn for the glyphs; the first that holds them all is kept.
constexpr std::array<int, 3> GlyphRows{256, 512, 1024};
// Empty texels around each glyph, so filtering and smaller mip levels do not
// bleed one glyph into the next.
constexpr int Padding = 2;
// A block of full coverage below the glyphs, for panels drawn with the text.
constexpr int SolidBlock = 8;

// Does not return, which lets ReadBytes end in a catch block without a value.
[[noreturn]] void Refuse(const std::filesystem::path& file, const std::string& problem) {
    throw std::runtime_error{"font file " + file.string() + ": " + problem};
}

std::vector<unsigned char> ReadBytes(const std::filesystem::path& file) {
    std::error_code error;
    std::ifstream stream;
    if (std::filesystem::is_regular_file(file, error)) {
        stream.open(file, std::ios::binary);
    }
    if (!stream) {
        Refuse(file, "cannot be read (is fonts-dejavu-core installed? see scripts/setup.sh)");
    }
    // The iterators read the stream buffer directly, so a failure it throws bypasses the stream's
    // error state and reaches the catch below.
    try {
        return {std::istreambuf_iterator<char>{stream}, std::istreambuf_iterator<char>{}};
    } catch (const std::ios_base::failure& failure) {
        Refuse(file, std::string{"cannot be read: "} + failure.what());
    }
}

// stb reads a font's tables without bounds checks; these checks refuse a file
// that is no font at all. The font is a system file, not level data.
stbtt_fontinfo OpenFont(const std::filesystem::path& file,
                        const std::vector<unsigned char>& bytes) {
    constexpr std::size_t OffsetTableBytes = 12;
    // The size is tested first, so no tag is read from an empty file. A font collection is refused
    // too, as its first font does not start at offset 0.
    if (bytes.size() < OffsetTableBytes || stbtt_GetFontOffsetForIndex(bytes.data(), 0) != 0) {
        Refuse(file, "expected a TrueType font");
    }
    // Keeps a pointer into `bytes`, which must therefore outlive it.
    stbtt_fontinfo font{};
    if (stbtt_InitFont(&font, bytes.data(), 0) == 0) {
        Refuse(file, "expected a TrueType font with the tables to draw text");
    }
    return font;
}

}  // namespace

FontAtlas::FontAtlas(const std::filesystem::path& fontFile) {
    const std::vector<unsigned char> bytes = ReadBytes(fontFile);
    const stbtt_fontinfo font = OpenFont(fontFile, bytes);

    std::array<stbtt_packedchar, GlyphCount> packed{};
    int glyphRows = 0;
    for (const int rows : GlyphRows) {
        _width = AtlasWidth;
        // The packer is told of `rows` only, so it cannot put glyphs in the solid block: 256 rows
        // make a bitmap 266 high, with the block starting at row 258.
        _height = rows + Padding + SolidBlock;
        _pixels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), 0);
        stbtt_pack_context context{};
        if (stbtt_PackBegin(&context, _pixels.data(), _width, rows, _width, Padding, nullptr) ==
            0) {
            Refuse(fontFile, "out of memory while baking");
        }
        const int fitted = stbtt_PackFontRange(&context, bytes.data(), 0, BakedPixelHeight,
                                               FirstCharacter, GlyphCount, packed.data());
        // Comes before the result is tested, so a try that did not fit frees its packing memory
        // too.
        stbtt_PackEnd(&context);
        if (fitted != 0) {
            glyphRows = rows;
            break;
        }
    }
    if (glyphRows == 0) {
        Refuse(fontFile, "its glyphs do not fit a " + std::to_string(AtlasWidth) + "x" +
                             std::to_string(GlyphRows.back()) + " bitmap at " +
                             std::to_string(static_cast<int>(BakedPixelHeight)) + " px");
    }

    const int solidTop = glyphRows + Padding;
    for (int y = solidTop; y < solidTop + SolidBlock; ++y) {
        for (int x = 0; x < SolidBlock; ++x) {
            _pixels[static_cast<std::size_t>(y * _width + x)] = 255;
        }
    }
    const Vec2 size{static_cast<float>(_width), static_cast<float>(_height)};
    // With 256 rows this is texel position (4, 262), the corner where the block's four middle
    // texels meet, so filtering there blends only full coverage.
    _solidTexel =
        Vec2{static_cast<float>(SolidBlock / 2), static_cast<float>(solidTop + SolidBlock / 2)} /
        size;

    const float scale = stbtt_ScaleForPixelHeight(&font, BakedPixelHeight);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    _ascent = static_cast<float>(ascent) * scale;
    // The descent is negative below the baseline, so subtracting it adds. For example, font units
    // of 1900, -500 and 0 give a scale of 48 / 2400 = 0.02, an ascent of 38 and a line height of
    // 48.
    _lineHeight = static_cast<float>(ascent - descent + lineGap) * scale;

    for (int i = 0; i < GlyphCount; ++i) {
        const stbtt_packedchar& baked = packed[static_cast<std::size_t>(i)];
        Glyph& glyph = _glyphs[static_cast<std::size_t>(i)];
        glyph.boxMin = {baked.xoff, baked.yoff};
        glyph.boxMax = {baked.xoff2, baked.yoff2};
        // Divided by the whole bitmap's size, solid block included, since texture coordinates span
        // all of it.
        glyph.uvMin = Vec2{static_cast<float>(baked.x0), static_cast<float>(baked.y0)} / size;
        glyph.uvMax = Vec2{static_cast<float>(baked.x1), static_cast<float>(baked.y1)} / size;
        glyph.advance = baked.xadvance;
    }
    // Filled once for all 95 x 95 pairs, so layout needs only a lookup: 'A' then 'V' is entry 33 *
    // 95 + 54 = 3189.
    _kerning.resize(static_cast<std::size_t>(GlyphCount * GlyphCount));
    for (int left = 0; left < GlyphCount; ++left) {
        for (int right = 0; right < GlyphCount; ++right) {
            _kerning[static_cast<std::size_t>(left * GlyphCount + right)] =
                static_cast<float>(stbtt_GetCodepointKernAdvance(&font, FirstCharacter + left,
                                                                 FirstCharacter + right)) *
                scale;
        }
    }
}

// The pen passed to `glyph` already includes the kerning with the character before; a `previous`
// of -1 means there is none yet. Empty text returns 0.
template <typename GlyphCall>
float FontAtlas::Walk(std::string_view text, GlyphCall glyph) const {
    float pen = 0.0f;
    int previous = -1;
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        // For the bytes C3 A9, one accented letter, C3 shows as '?' and A9 is dropped here.
        if ((byte & 0xC0u) == 0x80u) {
            continue;  // inside a UTF-8 sequence, whose first byte showed as one '?'
        }
        const bool printable = byte >= FirstCharacter && byte <= LastCharacter;
        const int index = (printable ? byte : Fallback) - FirstCharacter;
        if (previous >= 0) {
            pen += Kerning(previous, index);
        }
        glyph(index, pen);
        pen += _glyphs[static_cast<std::size_t>(index)].advance;
        previous = index;
    }
    return pen;
}

// A size of 24 gives 0.5. Zero, negative and non-finite sizes give 0, which makes Layout add
// nothing and widths and line heights come out as 0.
float FontAtlas::Scale(float pixelSize) {
    return std::isfinite(pixelSize) && pixelSize > 0.0f ? pixelSize / BakedPixelHeight : 0.0f;
}

void FontAtlas::Layout(std::string_view text, Vec2 topLeft, float pixelSize,
                       std::vector<TextQuad>& quads) const {
    const float scale = Scale(pixelSize);
    if (scale == 0.0f || !std::isfinite(topLeft.x) || !std::isfinite(topLeft.y)) {
        return;
    }
    // A whole-pixel baseline keeps the glyphs' flat tops and bottoms sharp.
    const float baseline = std::round(topLeft.y + _ascent * scale);
    Walk(text, [&](int index, float pen) {
        const Glyph& glyph = _glyphs[static_cast<std::size_t>(index)];
        if (glyph.boxMax.x <= glyph.boxMin.x || glyph.boxMax.y <= glyph.boxMin.y) {
            return;  // a space
        }
        // Only the baseline is rounded; x keeps its fraction, so glyph spacing stays in step with
        // TextWidth.
        const Vec2 origin{topLeft.x + pen * scale, baseline};
        quads.push_back({origin + glyph.boxMin * scale, origin + glyph.boxMax * scale, glyph.uvMin,
                         glyph.uvMax});
    });
}

float FontAtlas::TextWidth(std::string_view text, float pixelSize) const {
    return Walk(text, [](int, float) {}) * Scale(pixelSize);
}

}  // namespace Platform
