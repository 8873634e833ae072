#pragma once

#include "platform/maths/Maths.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace Platform {

// One glyph of a laid-out string: a rectangle in screen pixels (y down, from the
// top-left) and the part of the atlas it shows.
struct TextQuad {
    Vec2 topLeft{0.0f};
    Vec2 bottomRight{0.0f};
    Vec2 uvTopLeft{0.0f};
    Vec2 uvBottomRight{0.0f};
};

// A TrueType font baked once into a one-channel bitmap at BakedPixelHeight, for
// the printable ASCII characters; strings are laid out at any pixel size by
// scaling the baked glyphs. Anything else shows as '?' (a UTF-8 sequence as one
// '?'). Holds no GL: the window uploads Pixels() as a texture.
class FontAtlas {
public:
    // The game's font, from Debian's fonts-dejavu-core.
    static constexpr const char* DefaultFontFile =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Large enough that the sizes a phone shows scale down, never up by much.
    static constexpr float BakedPixelHeight = 48.0f;
    static constexpr char FirstCharacter = ' ';
    static constexpr char LastCharacter = '~';
    static constexpr char Fallback = '?';

    // Throws std::runtime_error naming `fontFile` if it cannot be read, is no
    // TrueType font, or does not fit the bitmap.
    explicit FontAtlas(const std::filesystem::path& fontFile = DefaultFontFile);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Coverage, 0..255, row after row from the top.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    // The middle of a block of full coverage: a quad sampling only it is solid.
    Vec2 SolidTexel() const { return _solidTexel; }

    // Appends one quad per visible glyph of `text` (spaces advance but add
    // none). `topLeft` is the top-left of the line box; `pixelSize` the height
    // from the font's ascent to its descent. Allocates nothing once `quads`
    // has the capacity.
    void Layout(std::string_view text, Vec2 topLeft, float pixelSize,
                std::vector<TextQuad>& quads) const;
    // The advance of `text` at `pixelSize`, kerning included.
    float TextWidth(std::string_view text, float pixelSize) const;
    // From one line's top to the next's.
    float LineHeight(float pixelSize) const { return _lineHeight * Scale(pixelSize); }

private:
    static constexpr int GlyphCount = LastCharacter - FirstCharacter + 1;

    // In baked pixels; the box is relative to the pen on the baseline.
    struct Glyph {
        Vec2 boxMin{0.0f};
        Vec2 boxMax{0.0f};
        Vec2 uvMin{0.0f};
        Vec2 uvMax{0.0f};
        float advance = 0.0f;
    };

    // Calls `glyph(index, penX)` for each character of `text` in turn and
    // returns the pen's end, in baked pixels.
    template <typename GlyphCall>
    float Walk(std::string_view text, GlyphCall glyph) const;
    static float Scale(float pixelSize);
    float Kerning(int left, int right) const {
        return _kerning[static_cast<std::size_t>(left * GlyphCount + right)];
    }

    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
    Vec2 _solidTexel{0.0f};
    float _ascent = 0.0f;
    float _lineHeight = 0.0f;
    std::array<Glyph, GlyphCount> _glyphs{};
    std::vector<float> _kerning;  // GlyphCount x GlyphCount, left character major
};

}  // namespace Platform
