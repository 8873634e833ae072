/*
 * Lays out the timing rows as labels and right-aligned values over a panel, then draws them with
 * GL. AddFrame feeds the figures whether or not the overlay is shown, while Draw rebuilds the
 * whole list from the current framebuffer size, so a resize needs no handling of its own.
 */
#include "platform/window/FrameTimeOverlay.h"

#include "platform/input/Input.h"

#include <algorithm>

namespace Platform {
namespace {

// 28 px lines on a phone's 1080 px wide screen, in proportion elsewhere, and
// never so small a desktop window cannot read them.
constexpr float LinePixels = 28.0f;
constexpr float ReferenceShortSide = 1080.0f;
constexpr float MinimumLinePixels = 13.0f;
constexpr Color TextColor{0.94f, 0.95f, 0.9f, 1.0f};
constexpr Color PanelColor{0.04f, 0.05f, 0.08f, 0.62f};
// The value column is at least this wide, so the panel does not twitch as
// figures change.
constexpr const char* WidestUsualValue = "000 (00.0 ms)";

}  // namespace

// Members are built in declaration order, so `_atlas` is ready when `_glText` is given it; keep it
// declared first.
FrameTimeOverlay::FrameTimeOverlay(GlDialect dialect, bool shown)
    : _glText(dialect, _atlas), _shown(shown) {}

void FrameTimeOverlay::ReadToggle(const InputState& input) {
    if (input.GetKeyDown(Key::F)) {
        _shown = !_shown;
    }
}

void FrameTimeOverlay::AddFrame(const FrameTimings& timings, double drawingSeconds,
                                double frameSeconds) {
    _text.Add(timings, drawingSeconds, frameSeconds);
}

void FrameTimeOverlay::Draw(int width, int height) {
    if (!_shown) {
        return;
    }
    BuildList(width, height);
    _glText.Draw(_list, width, height);
}

void FrameTimeOverlay::BuildList(int width, int height) {
    const float shortSide = static_cast<float>(std::min(width, height));
    // The shorter side sets the size, so portrait and landscape match. A short side of 1080 gives
    // 28 px; one of 400 gives about 10.4, raised to 13.
    const float size = std::max(LinePixels * shortSide / ReferenceShortSide, MinimumLinePixels);
    const float line = _atlas.LineHeight(size);
    const float margin = 0.5f * size;
    const float padding = 0.4f * size;
    const float gap = 0.8f * size;

    float labelWidth = 0.0f;
    float valueWidth = _atlas.TextWidth(WidestUsualValue, size);
    // Every row is measured before anything is added, because the panel goes in first and needs
    // the final column widths.
    for (std::size_t row = 0; row < FrameTimeText::RowCount; ++row) {
        labelWidth = std::max(labelWidth, _atlas.TextWidth(FrameTimeText::Label(row), size));
        valueWidth = std::max(valueWidth, _atlas.TextWidth(_text.Value(row), size));
    }
    const Vec2 corner{margin, margin};
    const Vec2 panelSize{2.0f * padding + labelWidth + gap + valueWidth,
                         2.0f * padding + line * static_cast<float>(FrameTimeText::RowCount)};
    const float labelLeft = corner.x + padding;
    const float valueRight = labelLeft + labelWidth + gap + valueWidth;

    _list.Clear();
    _list.AddPanel(corner, panelSize, PanelColor);
    for (std::size_t row = 0; row < FrameTimeText::RowCount; ++row) {
        const float top = corner.y + padding + line * static_cast<float>(row);
        const std::string_view value = _text.Value(row);
        _list.AddText(FrameTimeText::Label(row), {labelLeft, top}, size, TextColor);
        // Taking off the value's own width lines up the right edges, one padding inside the panel.
        _list.AddText(value, {valueRight - _atlas.TextWidth(value, size), top}, size, TextColor);
    }
}

}  // namespace Platform
