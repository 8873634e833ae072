/*
 * Checks how FontAtlas turns text into textured quads, how it measures that text and what its
 * baked pixels contain. Nearly all tests share the one atlas from Atlas() and get their quads
 * through Laid, while Coverage and Ink follow a quad's texture coordinates back to the pixels they
 * show. Layout and TextWidth have to agree with each other, both for ordinary text and for spaces,
 * odd bytes and unusable sizes. Only the last test builds further atlases, from files that must be
 * refused.
 */
#include "platform/render/FontAtlas.h"

#include "tests/support/AllocationCounter.h"
#include "tests/support/RunSkyhoist.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Platform::FontAtlas;
using Platform::TextQuad;
using Platform::Vec2;
using ::testing::HasSubstr;

// Baking takes a few milliseconds; one atlas serves every case.
const FontAtlas& Atlas() {
    // Built on the first call and kept until the program ends. It is const, so no test can change
    // what a later one sees.
    static const FontAtlas atlas;
    return atlas;
}

// Starts from an empty list on each call, so the number of quads belongs to this text alone.
std::vector<TextQuad> Laid(std::string_view text, float pixelSize, Vec2 topLeft = {0.0f, 0.0f}) {
    std::vector<TextQuad> quads;
    Atlas().Layout(text, topLeft, pixelSize, quads);
    return quads;
}

std::uint8_t Coverage(Vec2 uv) {
    const FontAtlas& atlas = Atlas();
    // Scaling and truncating picks the texel that contains the point: 0.5 in an atlas 512 wide
    // gives column 256. A coordinate of exactly 1.0 would land one past the last column or row, so
    // uv has to stay below it.
    const int x = static_cast<int>(uv.x * static_cast<float>(atlas.Width()));
    const int y = static_cast<int>(uv.y * static_cast<float>(atlas.Height()));
    return atlas.Pixels()[static_cast<std::size_t>(y * atlas.Width() + x)];
}

// The fullest texel a quad shows.
int Ink(const TextQuad& quad) {
    const FontAtlas& atlas = Atlas();
    const Vec2 size{static_cast<float>(atlas.Width()), static_cast<float>(atlas.Height())};
    const glm::ivec2 from{quad.uvTopLeft * size};
    const glm::ivec2 to{quad.uvBottomRight * size};
    // Stays 0 for a quad that covers no whole texel, which the caller's lower bound then reports.
    // The loops leave out the end row and column, since uvBottomRight is the far edge of the glyph
    // and not its last texel.
    int ink = 0;
    for (int y = from.y; y < to.y; ++y) {
        for (int x = from.x; x < to.x; ++x) {
            ink =
                std::max<int>(ink, atlas.Pixels()[static_cast<std::size_t>(y * atlas.Width() + x)]);
        }
    }
    return ink;
}

TEST(FontAtlas, GlyphsAdvanceLeftToRightInsideTheLineAndTheMeasuredWidth) {
    const Vec2 topLeft{100.0f, 40.0f};
    const float size = 28.0f;
    const std::vector<TextQuad> quads = Laid("Hello", size, topLeft);
    // One quad for each of the five letters, which lets the loop compare neighbours by index.
    ASSERT_EQ(quads.size(), 5u);
    for (std::size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(i);
        const TextQuad& quad = quads[i];
        EXPECT_LT(quad.topLeft.x, quad.bottomRight.x);
        EXPECT_LT(quad.topLeft.y, quad.bottomRight.y);
        EXPECT_GE(quad.topLeft.y, topLeft.y - 1.0f);
        EXPECT_LE(quad.bottomRight.y, topLeft.y + Atlas().LineHeight(size) + 1.0f);
        if (i > 0) {
            EXPECT_GT(quad.topLeft.x, quads[i - 1].topLeft.x);
        }
    }
    // Centring a label relies on the ink lying within the measured width.
    EXPECT_GE(quads.front().topLeft.x, topLeft.x - 1.0f);
    EXPECT_LE(quads.back().bottomRight.x, topLeft.x + Atlas().TextWidth("Hello", size) + 1.0f);
}

TEST(FontAtlas, QuadsShowInkedPartsOfTheAtlasAndTheSolidTexelIsFull) {
    const std::vector<TextQuad> quads = Laid("Ag#", 48.0f);
    for (const TextQuad& quad : quads) {
        EXPECT_GE(quad.uvTopLeft.x, 0.0f);
        EXPECT_LE(quad.uvBottomRight.y, 1.0f);
        // Coverage runs up to 255, so 200 asks for a nearly solid texel and not just a blurred
        // edge.
        EXPECT_GT(Ink(quad), 200) << "a glyph's strokes are fully covered somewhere";
    }
    EXPECT_NE(quads[0].uvTopLeft, quads[1].uvTopLeft);
    EXPECT_EQ(Coverage(Atlas().SolidTexel()), 255);
}

TEST(FontAtlas, WiderTextMeasuresWider) {
    const float size = 28.0f;
    EXPECT_GT(Atlas().TextWidth("WWW", size), Atlas().TextWidth("iii", size));
    EXPECT_GT(Atlas().TextWidth("frames", size), Atlas().TextWidth("frame", size));
    // The space has no quad of its own, but its advance must still count towards the width.
    EXPECT_GT(Atlas().TextWidth("a b", size), Atlas().TextWidth("ab", size));
}

TEST(FontAtlas, EverythingScalesWithThePixelSize) {
    // The sizes differ by exactly a factor of two, so each measure of the small text should be
    // half that of the large one.
    const std::vector<TextQuad> large = Laid("Skyhoist", 48.0f);
    const std::vector<TextQuad> small = Laid("Skyhoist", 24.0f);
    ASSERT_EQ(large.size(), small.size());
    for (std::size_t i = 0; i < large.size(); ++i) {
        // Within a pixel: each size puts its baseline on a whole pixel.
        EXPECT_NEAR(small[i].topLeft.x, large[i].topLeft.x / 2.0f, 1e-3f);
        EXPECT_NEAR(small[i].topLeft.y, large[i].topLeft.y / 2.0f, 1.0f);
        EXPECT_NEAR(small[i].bottomRight.y - small[i].topLeft.y,
                    (large[i].bottomRight.y - large[i].topLeft.y) / 2.0f, 1e-3f);
        EXPECT_EQ(small[i].uvTopLeft, large[i].uvTopLeft) << "the same baked glyph";
    }
    EXPECT_FLOAT_EQ(Atlas().TextWidth("Skyhoist", 24.0f), Atlas().TextWidth("Skyhoist", 48.0f) / 2);
    EXPECT_FLOAT_EQ(Atlas().LineHeight(24.0f), Atlas().LineHeight(48.0f) / 2.0f);
}

TEST(FontAtlas, CharactersOutsidePrintableAsciiShowAsOneQuestionMarkEach) {
    // The reference has three quads, so a multi-byte sequence must give one question mark and not
    // one for each byte. The literals below are split before the b because a hex escape takes in
    // as many hex digits as follow, and b is one.
    const std::vector<TextQuad> expected = Laid("a?b", 28.0f);
    // A two-byte and a three-byte UTF-8 sequence, a control character, a tab, DEL.
    for (const std::string text : {"a\xC3\xA9"
                                   "b",
                                   "a\xE2\x82\xAC"
                                   "b",
                                   "a\x01"
                                   "b",
                                   "a\tb",
                                   "a\x7F"
                                   "b"}) {
        SCOPED_TRACE(text);
        const std::vector<TextQuad> quads = Laid(text, 28.0f);
        ASSERT_EQ(quads.size(), expected.size());
        for (std::size_t i = 0; i < quads.size(); ++i) {
            // Equal texture coordinates prove that the same glyph is shown, and equal positions
            // that the replacement also advances like a question mark.
            EXPECT_EQ(quads[i].uvTopLeft, expected[i].uvTopLeft);
            EXPECT_FLOAT_EQ(quads[i].topLeft.x, expected[i].topLeft.x);
        }
        EXPECT_FLOAT_EQ(Atlas().TextWidth(text, 28.0f), Atlas().TextWidth("a?b", 28.0f));
    }
}

TEST(FontAtlas, NothingToDrawYieldsNoQuadsAndNothingFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Laid("", 28.0f).empty());
    EXPECT_EQ(Atlas().TextWidth("", 28.0f), 0.0f);
    EXPECT_TRUE(Laid("   ", 28.0f).empty());
    EXPECT_GT(Atlas().TextWidth("   ", 28.0f), 0.0f) << "spaces still advance";
    // Zero, negative, NaN and infinite sizes must all give an empty layout and a width of 0, so
    // that no unusable number reaches a caller's own arithmetic.
    for (const float size : {0.0f, -12.0f, nan, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(Laid("text", size).empty());
        EXPECT_EQ(Atlas().TextWidth("text", size), 0.0f);
    }
    // Here the size is fine and only the x position is NaN, so the position needs its own check.
    EXPECT_TRUE(Laid("text", 28.0f, {nan, 0.0f}).empty());
}

TEST(FontAtlas, LayingOutAgainIntoAKeptListAllocatesNothing) {
    std::vector<TextQuad> quads;
    // The first layout grows the vector to the capacity this text needs. Clearing it afterwards
    // drops the quads but keeps that memory for the second call.
    Atlas().Layout("physics 0.25 ms", {8.0f, 8.0f}, 28.0f, quads);
    const std::size_t once = quads.size();
    quads.clear();
    // Has to be created after the warm-up and the clear, so that only the second layout and the
    // measuring are counted.
    const Testing::AllocationCounter counter;
    Atlas().Layout("physics 0.25 ms", {8.0f, 8.0f}, 28.0f, quads);
    Atlas().TextWidth("physics 0.25 ms", 28.0f);
    EXPECT_EQ(counter.Count(), 0u);
    // Guards against a second call that allocates nothing merely because it lays out nothing.
    EXPECT_EQ(quads.size(), once);
}

TEST(FontAtlas, AFontFileThatCannotBeUsedIsRefusedByName) {
    const Testing::TempFolder folder;
    const std::filesystem::path notAFont = folder.Write("notes.ttf", "these are no glyphs");
    const std::filesystem::path empty = folder.Write("empty.ttf", "");
    // Four ways to fail: no such file, content that is not a font, an empty file and a folder in
    // place of a file.
    for (const std::filesystem::path& file :
         {folder.Path() / "missing.ttf", notAFont, empty, folder.Path()}) {
        SCOPED_TRACE(file);
        try {
            const FontAtlas atlas{file};
            // Records the failure without leaving the test, so the remaining files are still
            // tried.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(file.string()));
        }
    }
}

}  // namespace
