#pragma once

#include "platform/diagnostics/FrameTimings.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace Platform {

// The frame-time overlay's figures as text: frames per second and the
// milliseconds of physics, updates, animation and drawing. Figures averaged
// over a frame or two flicker past reading, so they are averaged over blocks
// of AveragePeriod of real time and change once a block; until the first
// block is complete they show the frames so far. Formats into fixed buffers:
// adding a frame allocates nothing.
class FrameTimeText {
public:
    static constexpr double AveragePeriod = 0.5;  // seconds
    static constexpr std::size_t RowCount = 5;
    static constexpr std::size_t MaxValueLength = 31;

    FrameTimeText();

    // One frame: where its real time went, the CPU time of drawing it, and its
    // whole length (from the previous frame's start to this one's), waits
    // included. Negative or non-finite times count as none.
    void Add(const FrameTimings& timings, double drawingSeconds, double frameSeconds);

    // The row's name ("fps", "physics"...) and its figure.
    static std::string_view Label(std::size_t row);
    std::string_view Value(std::size_t row) const;

private:
    struct Sums {
        int frames = 0;
        double frameSeconds = 0.0;
        double physics = 0.0;
        double updates = 0.0;
        double animation = 0.0;
        double drawing = 0.0;
    };

    void Format(const Sums& sums);
    void FormatMilliseconds(std::size_t row, double seconds, int frames);
    void Keep(std::size_t row, int written);

    Sums _block;
    bool _blockShown = false;  // a whole block has been shown
    std::array<std::array<char, MaxValueLength + 1>, RowCount> _values{};
    std::array<std::size_t, RowCount> _lengths{};
};

}  // namespace Platform
