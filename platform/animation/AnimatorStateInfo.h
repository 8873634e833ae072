#pragma once

#include <string_view>

namespace Platform {

// What an animator's layer 0 is playing, read at one moment.
struct AnimatorStateInfo {
    // The state's name, its clip's name; valid while the animator lives. Empty when the
    // animator has no states.
    std::string_view name = {};
    // State time × speed over the clip's length: the integer part counts completed
    // cycles, the fraction is the progress in the current one. It keeps growing past 1
    // for a state that does not loop, while its pose holds the last frame.
    float normalizedTime = 0.0f;
    // The clip's length in seconds.
    float length = 0.0f;
    bool loop = false;

    bool IsName(std::string_view other) const { return name == other; }
};

}  // namespace Platform
