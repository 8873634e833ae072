/*
 * Parses input scripts from text and replays them into an InputState, checking what the game would
 * see frame by frame. Parsing sorts the actions by frame and reports a bad line by file name and
 * line number. In replay, BeginFrame comes first and Poll second, with one InputState kept
 * throughout, because held keys and the pointer position carry over from frame to frame.
 */
#include "app/ScriptedInput.h"

#include <gmock/gmock.h>

#include <sstream>

using Runner::InputScriptError;
using Runner::ScriptedInput;
using ::testing::HasSubstr;

namespace {

ScriptedInput Parse(const std::string& text) {
    std::istringstream stream{text};
    // The second argument is only a label for error messages, which is why they begin with run.txt
    // although no such file is opened.
    return ScriptedInput::Parse(stream, "run.txt");
}

TEST(ScriptedInput, ReplaysEachActionInItsFrame) {
    // The key for frame 2 is written after the move for frame 4, so replay has to go by frame
    // number and not by line. Comment lines, blank lines and trailing comments produce no action.
    ScriptedInput script = Parse(
        "# start, drag and lift\n"
        "3 down 100 200\n"
        "\n"
        "4 move 150 260   # dragging right and up\n"
        "2 key G\n"
        "6 up 150 260\n");
    Platform::InputState input;
    struct Expect {
        bool g, down, held, up;
        Platform::Vec2 position;
    };
    // Frame 5 has no action, yet the pointer is still held where frame 4 left it. After the
    // release in frame 6 the position stays at (150, 260) and does not fall back to zero.
    const Expect frames[] = {
        {false, false, false, false, {0, 0}},  // frame 1
        {true, false, false, false, {0, 0}},     {false, true, true, false, {100, 200}},
        {false, false, true, false, {150, 260}}, {false, false, true, false, {150, 260}},
        {false, false, false, true, {150, 260}}, {false, false, false, false, {150, 260}},
    };
    for (std::int64_t frame = 1; frame <= 7; ++frame) {
        SCOPED_TRACE(frame);
        // Ends the one-frame signals of the previous frame. Called after Poll, it would wipe out
        // the presses just made.
        input.BeginFrame();
        script.Poll(frame, input);
        // Script frames start at 1, the table at index 0.
        const Expect& e = frames[frame - 1];
        EXPECT_EQ(input.GetKeyDown(Platform::Key::G), e.g);
        EXPECT_EQ(input.PointerWentDown(), e.down);
        EXPECT_EQ(input.PointerHeld(), e.held);
        EXPECT_EQ(input.PointerWentUp(), e.up);
        EXPECT_EQ(input.PointerPosition(), e.position);
    }
}

// A tap lasts one frame; a held key goes down once, however often it is pressed
// again, and up once at its release.
TEST(ScriptedInput, KeysAreTappedOrHeldAndHoldingRepeatsNothing) {
    // The release of a tap is delivered in the following frame. H tapped in frames 1 and 2 is
    // therefore let go and pressed again within frame 2, where down, held and up are all true, and
    // its last release shows in frame 3.
    ScriptedInput script = Parse(
        "1 key H\n"
        "2 key H\n"
        "3 keydown G\n"
        "4 key G\n"
        "4 keydown G\n"
        "6 keyup G\n"
        "7 keyup G\n");
    Platform::InputState input;
    struct Expect {
        bool hDown, hHeld, hUp, gDown, gHeld, gUp;
    };
    const Expect frames[] = {
        {true, true, false, false, false, false},    // 1: H tapped
        {true, true, true, false, false, false},     // 2: let go and tapped again
        {false, false, true, true, true, false},     // 3: G goes down
        {false, false, false, false, true, false},   // 4: presses on a held key
        {false, false, false, false, true, false},   // 5: still held, not let go by the tap
        {false, false, false, false, false, true},   // 6: up once
        {false, false, false, false, false, false},  // 7: a second release is nothing
    };
    for (std::int64_t frame = 1; frame <= 7; ++frame) {
        SCOPED_TRACE(frame);
        input.BeginFrame();
        script.Poll(frame, input);
        const Expect& e = frames[frame - 1];
        EXPECT_EQ(input.GetKeyDown(Platform::Key::H), e.hDown);
        EXPECT_EQ(input.GetKey(Platform::Key::H), e.hHeld);
        EXPECT_EQ(input.GetKeyUp(Platform::Key::H), e.hUp);
        EXPECT_EQ(input.GetKeyDown(Platform::Key::G), e.gDown);
        EXPECT_EQ(input.GetKey(Platform::Key::G), e.gHeld);
        EXPECT_EQ(input.GetKeyUp(Platform::Key::G), e.gUp);
    }
}

TEST(ScriptedInput, NamesTheLineOfABadAction) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // The first case has a good line before the bad one, so the count must reach 2. Frame 0 is
    // refused because frames start at 1, and a third number after a position is an error, not
    // ignored.
    const Case cases[] = {
        {"1 key G\nfive key H\n", "run.txt:2: expected a frame number"},
        {"0 key G\n", "run.txt:1: expected a frame number"},
        {"3 press G\n", "expected an action"},
        {"3 key F1\n", "expected a key"},
        {"3 down 10\n", "expected a screen position"},
        {"3 up 1 2 3\n", "expected nothing more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Parse(c.text);
            // Reached only if the bad text was accepted. Another exception type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "parsed";
        } catch (const InputScriptError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.mentions));
        }
    }
}

// Positions are kept as written; the input state keeps them on the screen.
TEST(ScriptedInput, ReadsTabsWindowsLineEndsAndDecimalForms) {
    // Covers tabs, carriage returns, trailing blanks, a leading zero, a number starting with a
    // point, an exponent close to the largest float, and a last line without a line end.
    const ScriptedInput script = Parse(
        "010\tkey\tG\r\n"
        "100000000 down -20 1e3  \r\n"
        "7 move .5 3e38\n"
        "7 up 0 0");
    ASSERT_EQ(script.Events().size(), 4u);
    const auto& events = script.Events();
    // Sorted by frame: the two actions of frame 7 come first though they were written last.
    EXPECT_EQ(events[0].frame, 7);
    EXPECT_EQ(events[0].position, Platform::Vec2(0.5f, 3e38f));
    EXPECT_EQ(events[1].kind, ScriptedInput::Event::Kind::Up) << "file order within a frame";
    EXPECT_EQ(events[2].frame, 10) << "decimal, not octal";
    EXPECT_EQ(events[2].key, Platform::Key::G);
    EXPECT_EQ(events[3].frame, 100000000);
    // x = -20 lies off the screen and is still stored unchanged.
    EXPECT_EQ(events[3].position, Platform::Vec2(-20.0f, 1000.0f));
}

}  // namespace
