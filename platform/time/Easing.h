#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Shapes of a tween's motion over its progress. "Out" curves start fast and
// settle; "In" curves start slow; "InOut" do both. Back and Elastic overshoot
// the end before settling, Bounce rebounds off it.
enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutQuart,
    OutQuint,
    InOutSine,
    OutBack,
    OutElastic,
    OutBounce,
};

// The ease of every tween that does not pick one.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// The eased fraction of the way from start to end at progress in [0, 1]:
// 0 at 0 and 1 at 1; overshooting curves leave [0, 1] in between.
float Eased(Ease ease, float progress);

// The names the data gives eases ("OutQuad", "OutElastic"...), in the order of Ease.
std::optional<Ease> EaseNamed(std::string_view name);
// Every name, for a field that takes one of them.
std::vector<std::string> EaseNames();

}  // namespace Platform
