/*
 * Checks the escaping of text for display, the UTF-8 test beside it and the shortening of long
 * text to a number of characters.
 */
#include "app/PrintableText.h"

#include <gtest/gtest.h>

using Runner::Excerpt;
using Runner::IsValidUtf8;
using Runner::Printable;

namespace {

TEST(PrintableText, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
    struct Case {
        std::string text;
        std::string shown;
        bool utf8;
    };
    // The nul case passes its length, 8, since a plain literal would end at the nul. The C1
    // literal is split because \x9b would otherwise take in the digits 31. That case is valid
    // UTF-8 and still escaped: validity and printability are separate answers.
    const Case cases[] = {
        {"plain \"text\" \\ with # marks", "plain \"text\" \\ with # marks", true},
        {"\x1b[2Jcleared", "\\x1b[2Jcleared", true},
        {std::string{"nul\0here", 8}, "nul\\x00here", true},
        {"tab\tline\nreturn\r", "tab\\x09line\\x0areturn\\x0d", true},
        {"del\x7f", "del\\x7f", true},
        {"c1 csi \xc2\x9b"
         "31m",
         "c1 csi \\xc2\\x9b31m", true},
        {"caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x9a\x81", "caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x9a\x81",
         true},
        {"latin-1 caf\xe9", "latin-1 caf\\xe9", false},
        {"cut \xe6\x97", "cut \\xe6\\x97", false},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf", false},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80", false},
        {"past U+10FFFF \xf4\x90\x80\x80", "past U+10FFFF \\xf4\\x90\\x80\\x80", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(Printable(c.text), c.shown);
        // Holds because a backslash is itself printable and is not doubled.
        EXPECT_EQ(Printable(c.shown), c.shown) << "shown text is left alone";
        EXPECT_EQ(IsValidUtf8(c.text), c.utf8);
    }
}

TEST(PrintableText, AnExcerptCutsWholeCharactersAndSaysSo) {
    EXPECT_EQ(Excerpt("short", 80), "short");
    EXPECT_EQ(Excerpt(std::string(80, 'x'), 80), std::string(80, 'x'));
    EXPECT_EQ(Excerpt(std::string(10'000'000, 'x'), 80), std::string(80, 'x') + "...");
    EXPECT_EQ(Excerpt("\xc3\xa9\xc3\xa9\xc3\xa9", 2), "\xc3\xa9\xc3\xa9...");
    // The limit counts characters before escaping: two escapes are kept, though they show as eight
    // characters.
    EXPECT_EQ(Excerpt("\x1b\x1b\x1b", 2), "\\x1b\\x1b...");
}

}  // namespace
