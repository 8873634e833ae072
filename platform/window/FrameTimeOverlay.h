#pragma once

#include "platform/diagnostics/FrameTimeText.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/TextList.h"
#include "platform/window/GlText.h"

namespace Platform {

class InputState;

// Where the frame's time goes, at the screen's top-left over a dark panel: key
// F shows and hides it. Figures are collected while it is hidden too, so it
// shows current ones at once. Needs a current GL context for its whole life;
// throws std::runtime_error if the font cannot be read.
class FrameTimeOverlay {
public:
    FrameTimeOverlay(GlDialect dialect, bool shown);

    // Call once a frame, after the engine's frame has read the input.
    void ReadToggle(const InputState& input);
    // See FrameTimeText::Add.
    void AddFrame(const FrameTimings& timings, double drawingSeconds, double frameSeconds);
    // Over the framebuffer of `width` x `height` pixels; nothing while hidden.
    void Draw(int width, int height);

    bool Shown() const { return _shown; }

private:
    void BuildList(int width, int height);

    FontAtlas _atlas;
    GlText _glText;
    FrameTimeText _text;
    TextList _list;
    bool _shown = false;
};

}  // namespace Platform
