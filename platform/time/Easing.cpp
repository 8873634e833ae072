/*
 * Evaluates easing curves through the tweeny library and converts between Ease values and their
 * names. Eased runs the chosen curve from 0 to 1, so the result is a fraction that callers can
 * apply to a range of their own. The name functions share one table, indexed by the enum's value.
 */
#include "platform/time/Easing.h"

#include <array>

#include <tweeny/easing.h>

namespace Platform {

float Eased(Ease ease, float progress) {
    using Curves = tweeny::easing;
    constexpr float From = 0.0f;
    constexpr float To = 1.0f;
    switch (ease) {
        case Ease::Linear:
            return Curves::linear.run(progress, From, To);
        case Ease::InQuad:
            return Curves::quadraticIn.run(progress, From, To);
        case Ease::OutQuad:
            return Curves::quadraticOut.run(progress, From, To);
        case Ease::InOutQuad:
            return Curves::quadraticInOut.run(progress, From, To);
        case Ease::InCubic:
            return Curves::cubicIn.run(progress, From, To);
        case Ease::OutCubic:
            return Curves::cubicOut.run(progress, From, To);
        case Ease::InOutCubic:
            return Curves::cubicInOut.run(progress, From, To);
        case Ease::OutQuart:
            return Curves::quarticOut.run(progress, From, To);
        case Ease::OutQuint:
            return Curves::quinticOut.run(progress, From, To);
        case Ease::InOutSine:
            return Curves::sinusoidalInOut.run(progress, From, To);
        case Ease::OutBack:
            return Curves::backOut.run(progress, From, To);
        case Ease::OutElastic:
            return Curves::elasticOut.run(progress, From, To);
        case Ease::OutBounce:
            return Curves::bounceOut.run(progress, From, To);
    }
    // Reached only for a value outside the enumerators, which then moves linearly.
    return progress;
}

namespace {

// Must keep the order of Ease, because EaseNamed casts the index: "OutQuad" is at index 2, the
// value of Ease::OutQuad.
constexpr std::array<std::string_view, 13> Names{
    "Linear",   "InQuad",   "OutQuad",   "InOutQuad", "InCubic",    "OutCubic", "InOutCubic",
    "OutQuart", "OutQuint", "InOutSine", "OutBack",   "OutElastic", "OutBounce"};

}  // namespace

// The match is exact, including case: "outquad" gives nothing.
std::optional<Ease> EaseNamed(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

std::vector<std::string> EaseNames() { return {Names.begin(), Names.end()}; }

}  // namespace Platform
