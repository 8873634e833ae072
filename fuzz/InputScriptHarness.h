#pragma once

// Shared by the input script's fuzz target and the test that replays its corpus: parses
// data as a script and, if it parses, plays every frame that has an action on a small
// screen, checking what the runner relies on.

#include "app/PrintableText.h"
#include "app/RunnerOptions.h"
#include "app/ScriptedInput.h"

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

namespace Testing {

struct InputScriptOutcome {
    bool parsed = false;
    std::string fault;  // the first broken promise; empty when there is none
};

class InputScriptHarness {
public:
    static constexpr Platform::Vec2 Screen{320.0f, 480.0f};
    // "fuzz.txt:1000000: ", the longest reason and an excerpt of 80 characters, each
    // shown in at most 8 bytes (a C1 control, escaped as \xc2\x9b), fit.
    static constexpr std::size_t MaxErrorLength = 1024;

    // Anything but an InputScriptError escapes.
    static InputScriptOutcome Run(std::string_view data) {
        std::istringstream text{std::string{data}};
        try {
            Runner::ScriptedInput script = Runner::ScriptedInput::Parse(text, "fuzz.txt");
            return {true, Play(script)};
        } catch (const Runner::InputScriptError& error) {
            return {false, ErrorFault(error.what())};
        }
    }

private:
    static std::string ErrorFault(std::string_view message) {
        if (message.find('\n') != std::string_view::npos) {
            return "the error is more than one line";
        }
        if (message.size() > MaxErrorLength) {
            return "the error is " + std::to_string(message.size()) + " bytes long";
        }
        if (Runner::Printable(message) != message) {
            return "the error holds bytes a terminal would act on: " + Runner::Printable(message);
        }
        return {};
    }

    static bool OnScreen(Platform::Vec2 p) {
        return p.x >= 0.0f && p.x <= Screen.x && p.y >= 0.0f && p.y <= Screen.y;
    }

    static std::string Play(Runner::ScriptedInput& script) {
        std::int64_t last = 0;
        for (const auto& event : script.Events()) {
            if (event.frame < last || event.frame < 1 || event.frame > Runner::MaxFrames) {
                return "frame " + std::to_string(event.frame) + " is out of order or range";
            }
            last = event.frame;
            if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) {
                return "a position that is not finite was kept";
            }
        }
        Platform::InputState input;
        input.SetScreenSize(Screen);
        last = 0;
        for (const auto& event : script.Events()) {
            if (event.frame == last) {
                continue;
            }
            last = event.frame;
            input.BeginFrame();
            script.Poll(event.frame, input);
            if (!OnScreen(input.PointerPosition()) || !OnScreen(input.PointerPressPosition())) {
                return "the pointer left the screen in frame " + std::to_string(event.frame);
            }
        }
        return {};
    }
};

}  // namespace Testing
