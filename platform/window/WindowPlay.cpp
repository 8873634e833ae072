#include "platform/window/WindowPlay.h"

#include "platform/render/DrawListBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/view/DebugShapes.h"
#include "platform/window/FrameTimeOverlay.h"
#include "platform/window/GlRenderer.h"
#include "platform/window/GlUi.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowInput.h"

namespace Platform {
namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr Uint64 FrameMilliseconds = 1000 / 60;

// Waits out what is left of a 1/60 s frame begun at `start`, for screens
// without vsync or faster than 60 Hz.
void KeepPace(Uint64 start) {
    const Uint64 spent = SDL_GetTicks64() - start;
    if (spent < FrameMilliseconds) {
        SDL_Delay(static_cast<Uint32>(FrameMilliseconds - spent));
    }
}

}  // namespace

void PlayInWindow(Engine& engine, const WindowOptions& options) {
    SdlWindow window{options};
    GlRenderer renderer{window.Dialect()};
    GlUi ui{window.Dialect()};
    DrawListBuilder builder;
    DrawList list;
    FrameTimeOverlay overlay{window.Dialect(), false};
    WindowInput input{window, options.pointer};
    engine.SetScreenSize(window.SizeInPoints());
    engine.SetInputSource(&input);
    double previousStart = FrameTimings::Now();
    while (!input.QuitAsked()) {
        const Uint64 start = SDL_GetTicks64();
        // The last whole frame, waits included: what the player sees as the rate.
        const double frameStart = FrameTimings::Now();
        const double lastFrameSeconds = frameStart - previousStart;
        previousStart = frameStart;

        engine.RunFrame(FrameSeconds);
        overlay.ReadToggle(engine.Input());
        if (engine.Input().GetKeyDown(Key::O)) {
            DebugShapes::SetDrawing(!DebugShapes::IsDrawing());
        }
        // Drawing is the CPU's side of it: building the list and issuing the
        // GL calls. The GPU's work shows only as a lower rate.
        const double drawStart = FrameTimings::Now();
        builder.Build(engine.GetScene(), engine.ScreenSize(), list);
        const glm::ivec2 pixels = window.DrawableSize();
        renderer.Draw(list, builder.Meshes(), pixels.x, pixels.y);
        ui.Draw(engine.GetScene(), pixels.x, pixels.y);
        overlay.AddFrame(engine.LastFrameTimings(), FrameTimings::Now() - drawStart,
                         lastFrameSeconds);
        overlay.Draw(pixels.x, pixels.y);
        window.Present();
        KeepPace(start);
    }
    engine.SetInputSource(nullptr);
}

}  // namespace Platform
