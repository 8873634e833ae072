/*
 * Turns a text script of key and pointer actions into events sorted by frame, then applies them to
 * a Platform::InputState as frames are polled. FromFile opens the script and hands the stream to
 * Parse, which skips blank lines and # remarks and has ParseLine build one event from each other
 * line. The first line that breaks the format throws InputScriptError, so no partly read script is
 * returned. Poll walks the list with a cursor that only moves forward, so frame numbers must rise
 * from call to call.
 */
#include "app/ScriptedInput.h"

#include "app/PrintableText.h"
#include "app/RunnerOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>

namespace Runner {
namespace {

using Kind = ScriptedInput::Event::Kind;

// Scripts are written by hand or recorded; these bounds are far above either
// and keep a hostile file from taking the memory or the time of the run.
constexpr std::size_t MaxLineLength = 1000;
constexpr int MaxLines = 1'000'000;

bool ParseKey(std::string_view name, Platform::Key& key) {
    static constexpr std::array<std::pair<std::string_view, Platform::Key>, 3> named{{
        {"Escape", Platform::Key::Escape},
        {"Space", Platform::Key::Space},
        {"Return", Platform::Key::Return},
    }};
    for (const auto& [text, value] : named) {
        if (name == text) {
            key = value;
            return true;
        }
    }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        // Relies on the enum giving A to Z the values 0 to 25 in order, so "C" becomes 2.
        // Renumbering those keys would silently change what scripts press.
        key = static_cast<Platform::Key>(name[0] - 'A');
        return true;
    }
    return false;
}

bool ParseKind(std::string_view word, Kind& kind) {
    static constexpr std::array<std::pair<std::string_view, Kind>, 6> named{{
        {"key", Kind::Key},
        {"keydown", Kind::KeyDown},
        {"keyup", Kind::KeyUp},
        {"down", Kind::Down},
        {"move", Kind::Move},
        {"up", Kind::Up},
    }};
    for (const auto& [text, value] : named) {
        if (word == text) {
            kind = value;
            return true;
        }
    }
    return false;
}

// Plain decimal digits only: no sign, no 0x, no leading spaces.
bool ParseFrame(std::string_view word, std::int64_t& frame) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    // A number too big for 64 bits, such as 99999999999999999999, makes from_chars report an error
    // rather than wrap, so it is refused here, as is frame 0.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), frame);
    return error == std::errc{} && end == word.data() + word.size() && frame >= 1 &&
           frame <= MaxFrames;
}

enum class NumberRead { Number, NotANumber, NotFinite };

NumberRead ParseCoordinate(std::string_view word, float& value) {
    if (word.empty()) {
        return NumberRead::NotANumber;
    }
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // "12px" stops at the p and is NotANumber. "1e39" is consumed whole but reports out of range,
    // which is let through here so that the return below calls it NotFinite; "inf" and "nan" parse
    // without error and are caught by isfinite.
    if (end != word.data() + word.size() ||
        (error != std::errc{} && error != std::errc::result_out_of_range)) {
        return NumberRead::NotANumber;
    }
    return error == std::errc{} && std::isfinite(value) ? NumberRead::Number
                                                        : NumberRead::NotFinite;
}

// The words of a line, split at spaces and tabs.
class Words {
public:
    explicit Words(std::string_view line) : _rest(line) {}

    // The next word, or an empty one at the end of the line.
    std::string_view Next() {
        constexpr std::string_view Gaps = " \t\r";
        // The searches give npos when they find nothing; min turns that into the length, so a
        // spent line keeps giving empty words. "12 key A" yields "12", "key", "A", then "".
        // Counting \r as a gap lets files with CRLF line ends read the same.
        const std::size_t start = std::min(_rest.find_first_not_of(Gaps), _rest.size());
        const std::size_t end = std::min(_rest.find_first_of(Gaps, start), _rest.size());
        const std::string_view word = _rest.substr(start, end - start);
        _rest.remove_prefix(end);
        return word;
    }

private:
    std::string_view _rest;
};

ScriptedInput::Event ParseLine(std::string_view line, const std::string& where) {
    Words words{line};
    ScriptedInput::Event event{};
    // Always throws, so the checks below need no return after calling it.
    auto fail = [&](const std::string& what) {
        throw InputScriptError{where + ": " + what + ", found \"" + Excerpt(line) + "\""};
    };
    if (!ParseFrame(words.Next(), event.frame)) {
        fail("expected a frame number from 1 to " + std::to_string(MaxFrames) +
             " at the start of the line");
    }
    if (!ParseKind(words.Next(), event.kind)) {
        fail("expected an action: key, keydown, keyup, down, move or up");
    }
    if (event.kind == Kind::Key || event.kind == Kind::KeyDown || event.kind == Kind::KeyUp) {
        if (!ParseKey(words.Next(), event.key)) {
            fail("expected a key: A to Z, Escape, Space or Return");
        }
    } else {
        for (float* coordinate : {&event.position.x, &event.position.y}) {
            const NumberRead read = ParseCoordinate(words.Next(), *coordinate);
            if (read == NumberRead::NotANumber) {
                fail("expected a screen position in pixels: x y");
            }
            if (read == NumberRead::NotFinite) {
                fail("expected a finite screen position in pixels, not inf, nan or past 3.4e38");
            }
        }
    }
    if (!words.Next().empty()) {
        fail("expected nothing more on the line");
    }
    return event;
}

enum class LineRead { Line, End, TooLong };

// Reads up to the next newline, but never more than MaxLineLength bytes of it.
LineRead ReadLine(std::streambuf& in, std::string& line) {
    line.clear();
    for (int c = in.sbumpc(); c != std::char_traits<char>::eof(); c = in.sbumpc()) {
        if (c == '\n') {
            return LineRead::Line;
        }
        // The newline test above comes first, so a line of exactly 1000 bytes is accepted. On
        // TooLong the first 1000 bytes stay in the buffer for the error's excerpt.
        if (line.size() == MaxLineLength) {
            return LineRead::TooLong;
        }
        line += static_cast<char>(c);
    }
    // A last line without a newline still counts as a line, while a newline at the very end of the
    // input adds no extra one.
    return line.empty() ? LineRead::End : LineRead::Line;
}

}  // namespace

ScriptedInput ScriptedInput::FromFile(const std::filesystem::path& file) {
    std::error_code unknown;  // a path that cannot be looked at fails to open below
    // Asked before opening because some platforms open a folder as a stream without complaint, and
    // the failure would then not show at the open check.
    if (std::filesystem::is_directory(file, unknown)) {
        throw InputScriptError{Printable(file.string()) +
                               ": expected an input script, found a folder"};
    }
    std::ifstream stream{file, std::ios::binary};
    if (!stream) {
        throw InputScriptError{Printable(file.string()) + ": cannot open the input script"};
    }
    return Parse(stream, file.string());
}

ScriptedInput ScriptedInput::Parse(std::istream& text, const std::string& source) {
    ScriptedInput script;
    const std::string name = Printable(source);
    std::string line;
    for (int number = 1;; ++number) {
        const std::string where = name + ":" + std::to_string(number);
        if (number > MaxLines) {
            throw InputScriptError{where + ": expected at most " + std::to_string(MaxLines) +
                                   " lines in a script"};
        }
        const LineRead read = ReadLine(*text.rdbuf(), line);
        if (read == LineRead::End) {
            break;
        }
        if (read == LineRead::TooLong) {
            throw InputScriptError{where + ": expected a line of at most " +
                                   std::to_string(MaxLineLength) + " characters, found \"" +
                                   Excerpt(line) + "\""};
        }
        const std::string_view action = std::string_view{line}.substr(0, line.find('#'));
        if (action.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        script._events.push_back(ParseLine(action, where));
    }
    // Lines may name frames in any order, but Poll needs them rising. The stable sort keeps file
    // order within a frame, so a down followed by an up at frame 10 is replayed that way round.
    std::stable_sort(script._events.begin(), script._events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

void ScriptedInput::ReleaseTappedKeys(Platform::InputState& input) {
    for (const Platform::Key key : _tapped) {
        input.ReleaseKey(key);
    }
    _tapped.clear();
}

void ScriptedInput::Poll(std::int64_t frame, Platform::InputState& input) {
    // Has to come before this frame's events: a key tapped in frames 5 and 6 is let go first, so
    // the second tap finds it up and presses it again.
    ReleaseTappedKeys(input);
    while (_next < _events.size() && _events[_next].frame <= frame) {
        const Event& event = _events[_next++];
        // If polling jumps from frame 3 to 6, the events of 4 and 5 are dropped rather than played
        // late.
        if (event.frame < frame) {
            continue;  // a frame that was never run
        }
        switch (event.kind) {
            case Kind::Key:  // a tap: down in this frame, up in the next
                // A key already down is neither pressed nor recorded, so the tap does not end a
                // hold begun by an earlier keydown.
                if (!input.GetKey(event.key)) {
                    input.PressKey(event.key);
                    _tapped.push_back(event.key);
                }
                break;
            case Kind::KeyDown:
                input.PressKey(event.key);
                break;
            case Kind::KeyUp:
                input.ReleaseKey(event.key);
                break;
            case Kind::Down:
                input.PointerDown(event.position);
                break;
            case Kind::Move:
                input.PointerMove(event.position);
                break;
            case Kind::Up:
                input.PointerUp(event.position);
                break;
        }
    }
}

}  // namespace Runner
