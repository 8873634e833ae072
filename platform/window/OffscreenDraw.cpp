#include "platform/window/OffscreenDraw.h"

#include "platform/render/DrawListBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/window/FrameTimeOverlay.h"
#include "platform/window/GlRenderer.h"
#include "platform/window/GlUi.h"
#include "platform/window/OffscreenTarget.h"

namespace Platform {
namespace {

// Draws the frame again, timed, now its meshes are uploaded (the first draw's
// uploads are no steady frame's cost), then the overlay over it. The frame's
// length is the engine's frame and the drawing, as headless frames wait for
// nothing.
void DrawFrameOverlay(const Scene& scene, GlDialect dialect, DrawListBuilder& builder,
                      DrawList& list, GlRenderer& renderer, GlUi& ui, int width, int height) {
    FrameTimeOverlay overlay{dialect, true};
    const double drawStart = FrameTimings::Now();
    builder.Build(scene, {static_cast<float>(width), static_cast<float>(height)}, list);
    renderer.Draw(list, builder.Meshes(), width, height);
    ui.Draw(scene, width, height);
    const double drawing = FrameTimings::Now() - drawStart;
    const FrameTimings& timings = scene.GetEngine().LastFrameTimings();
    overlay.AddFrame(timings, drawing, timings.total + drawing);
    overlay.Draw(width, height);
}

}  // namespace

std::vector<std::uint8_t> DrawOffscreen(const Scene& scene, int width, int height,
                                        bool frameOverlay) {
    OffscreenTarget target{width, height};
    GlRenderer renderer{target.Dialect()};
    GlUi ui{target.Dialect()};
    DrawListBuilder builder;
    DrawList list;
    const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    builder.Build(scene, screen, list);
    renderer.Draw(list, builder.Meshes(), width, height);
    ui.Draw(scene, width, height);
    if (frameOverlay) {
        DrawFrameOverlay(scene, target.Dialect(), builder, list, renderer, ui, width, height);
    }
    std::vector<std::uint8_t> pixels = target.ReadPixels();
    // Blending leaves translucent alpha behind; the picture itself is opaque.
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4) {
        pixels[alpha] = 255;
    }
    return pixels;
}

}  // namespace Platform
