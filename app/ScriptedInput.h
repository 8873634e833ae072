#pragma once

#include "platform/input/Input.h"

#include <filesystem>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Runner {

// A line of an input script that could not be read: "file:line: ...".
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replays recorded input by frame number; the format is in docs/input-script.md.
class ScriptedInput final : public Platform::InputSource {
public:
    struct Event {
        enum class Kind { Key, KeyDown, KeyUp, Down, Move, Up };
        std::int64_t frame;
        Kind kind;
        Platform::Key key;
        Platform::Vec2 position;
    };

    static ScriptedInput FromFile(const std::filesystem::path& file);
    // `source` names the script in error messages.
    static ScriptedInput Parse(std::istream& text, const std::string& source);

    void Poll(std::int64_t frame, Platform::InputState& input) override;

    const std::vector<Event>& Events() const { return _events; }

private:
    void ReleaseTappedKeys(Platform::InputState& input);

    std::vector<Event> _events;  // by frame, in file order within a frame
    std::size_t _next = 0;
    std::vector<Platform::Key> _tapped;  // `key` taps of the last frame, let go in this one
};

}  // namespace Runner
