#include "app/ScriptedInput.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace Runner {
namespace {

using Kind = ScriptedInput::Event::Kind;

bool ParseKey(const std::string& name, Platform::Key& key) {
    static constexpr std::array<std::pair<const char*, Platform::Key>, 3> named{{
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
        key = static_cast<Platform::Key>(name[0] - 'A');
        return true;
    }
    return false;
}

bool ParseKind(const std::string& word, Kind& kind) {
    if (word == "key") {
        kind = Kind::Key;
    } else if (word == "down") {
        kind = Kind::Down;
    } else if (word == "move") {
        kind = Kind::Move;
    } else if (word == "up") {
        kind = Kind::Up;
    } else {
        return false;
    }
    return true;
}

ScriptedInput::Event ParseLine(const std::string& line, const std::string& where) {
    std::istringstream words{line};
    ScriptedInput::Event event{};
    std::string action;
    auto fail = [&](const std::string& what) {
        throw InputScriptError{where + ": " + what + ", found \"" + line + "\""};
    };
    if (!(words >> event.frame) || event.frame < 1) {
        fail("expected a frame number from 1 up at the start of the line");
    }
    if (!(words >> action) || !ParseKind(action, event.kind)) {
        fail("expected an action: key, down, move or up");
    }
    if (event.kind == Kind::Key) {
        std::string name;
        if (!(words >> name) || !ParseKey(name, event.key)) {
            fail("expected a key: A to Z, Escape, Space or Return");
        }
    } else if (!(words >> event.position.x >> event.position.y)) {
        fail("expected a screen position in pixels: x y");
    }
    std::string extra;
    if (words >> extra) {
        fail("expected nothing more on the line");
    }
    return event;
}

}  // namespace

ScriptedInput ScriptedInput::FromFile(const std::filesystem::path& file) {
    std::ifstream stream{file};
    if (!stream) {
        throw InputScriptError{file.string() + ": cannot open the input script"};
    }
    return Parse(stream, file.string());
}

ScriptedInput ScriptedInput::Parse(std::istream& text, const std::string& source) {
    ScriptedInput script;
    std::string line;
    for (int number = 1; std::getline(text, line); ++number) {
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        script._events.push_back(ParseLine(line, source + ":" + std::to_string(number)));
    }
    std::stable_sort(script._events.begin(), script._events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

void ScriptedInput::Poll(std::int64_t frame, Platform::InputState& input) {
    while (_next < _events.size() && _events[_next].frame <= frame) {
        const Event& event = _events[_next++];
        if (event.frame < frame) {
            continue;  // a frame that was never run, such as 0
        }
        switch (event.kind) {
            case Kind::Key:
                input.PressKey(event.key);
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
