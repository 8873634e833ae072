/*
 * Sums frame times into a block and turns the averages into short text in fixed buffers. Add feeds
 * the running block and decides when the text is rewritten; Format fills the rows from the sums,
 * and Keep records each length so that Value can return a view without scanning. The row numbers
 * in Format must match the order of Labels.
 */
#include "platform/diagnostics/FrameTimeText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Platform {
namespace {

constexpr std::array<std::string_view, FrameTimeText::RowCount> Labels{"fps", "physics", "updates",
                                                                       "animation", "drawing"};
// Beyond these the figure says nothing more, and stays short.
constexpr double MaxFramesPerSecond = 99'999.0;
constexpr double MaxMilliseconds = 99'999.0;

// NaN must become 0 here: once in the frame time sum, it would keep the block from ever reaching
// its period.
double Counted(double seconds) { return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }

}  // namespace

// Formats the empty block, so the rows read "--" before the first frame.
FrameTimeText::FrameTimeText() { Format(_block); }

void FrameTimeText::Add(const FrameTimings& timings, double drawingSeconds, double frameSeconds) {
    _block.frames += 1;
    _block.frameSeconds += Counted(frameSeconds);
    _block.physics += Counted(timings.physicsSimulation) + Counted(timings.physicsStepCalls);
    _block.updates += Counted(timings.updates) + Counted(timings.lateUpdates);
    _block.animation += Counted(timings.animation);
    _block.drawing += Counted(drawingSeconds);
    const bool complete = _block.frameSeconds >= AveragePeriod;
    // With frames of 0.2 s, the first two are shown at once and the third completes the block at
    // 0.6 s, giving "5 (200.0 ms)"; after that the text changes only on completion.
    if (complete || !_blockShown) {
        Format(_block);
    }
    if (complete) {
        _blockShown = true;
        _block = {};
    }
}

std::string_view FrameTimeText::Label(std::size_t row) { return Labels.at(row); }

// The view points into this object's buffer, so a later Add may change the text under it.
std::string_view FrameTimeText::Value(std::size_t row) const {
    return {_values.at(row).data(), _lengths.at(row)};
}

void FrameTimeText::Format(const Sums& sums) {
    char* fps = _values[0].data();
    int written = 0;
    // Frames whose times all counted as 0 would otherwise divide by zero below.
    if (sums.frames == 0 || sums.frameSeconds <= 0.0) {
        written = std::snprintf(fps, MaxValueLength + 1, "--");
    } else {
        const double perSecond =
            std::min(static_cast<double>(sums.frames) / sums.frameSeconds, MaxFramesPerSecond);
        const double milliseconds = std::min(
            sums.frameSeconds * 1000.0 / static_cast<double>(sums.frames), MaxMilliseconds);
        written = std::snprintf(fps, MaxValueLength + 1, "%.0f (%.1f ms)", perSecond, milliseconds);
    }
    Keep(0, written);
    FormatMilliseconds(1, sums.physics, sums.frames);
    FormatMilliseconds(2, sums.updates, sums.frames);
    FormatMilliseconds(3, sums.animation, sums.frames);
    FormatMilliseconds(4, sums.drawing, sums.frames);
}

void FrameTimeText::FormatMilliseconds(std::size_t row, double seconds, int frames) {
    char* value = _values[row].data();
    int written = 0;
    if (frames == 0) {
        written = std::snprintf(value, MaxValueLength + 1, "--");
    } else {
        const double milliseconds =
            std::min(seconds * 1000.0 / static_cast<double>(frames), MaxMilliseconds);
        written = std::snprintf(value, MaxValueLength + 1, "%.2f ms", milliseconds);
    }
    Keep(row, written);
}

void FrameTimeText::Keep(std::size_t row, int written) {
    // snprintf says how much it would have written; the buffer holds at most MaxValueLength.
    _lengths[row] = std::min(static_cast<std::size_t>(std::max(written, 0)), MaxValueLength);
}

}  // namespace Platform
