// The user interface, CPU side, on a menu-sized canvas (four screens of
// panels, labels and buttons, one shown): laying it out into the frame's UI
// draw list and its triangles, and hit-testing a press against its buttons.
#include "platform/render/FontAtlas.h"
#include "platform/render/UiDrawListBuilder.h"
#include "platform/render/UiGeometry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UIText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Platform;

// Builds a canvas with four menu screens and times two jobs on it: turning it into a draw list and
// then triangles, and finding the button under a press. BuildMenus makes every rectangle through
// Element, which gives both anchors the same point, so the size passed in is the element's own
// size and not a margin around a stretched one. Each benchmark builds its own engine and runs one
// frame before its loop, so the timed passes work on a scene that has already been through a frame
// and no longer changes.
RectTransform& Element(Scene& scene, const std::string& name, Transform& parent, Vec2 anchor,
                       Vec2 size) {
    auto& rect = scene.CreateObject(name, &parent).AddComponent<RectTransform>();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetSizeDelta(size);
    return rect;
}

// Four screens of a full-screen panel, a text parent with two labels, and two
// buttons on images; all but the first hidden, as the menus keep them.
void BuildMenus(Scene& scene) {
    SceneObject& root = scene.CreateObject("UI");
    root.AddComponent<Canvas>();
    for (int screen = 0; screen < 4; ++screen) {
        RectTransform& panel = Element(scene, "Screen " + std::to_string(screen),
                                       root.GetTransform(), {0.5f, 0.5f}, {1080.0f, 1920.0f});
        panel.GetSceneObject().AddComponent<UIImage>().SetColor({0, 0, 0, 0.25f});
        RectTransform& textParent =
            Element(scene, "Text Parent", panel.GetTransform(), {0.5f, 0.7f}, {900.0f, 300.0f});
        // An uneven scale that the labels inherit, so layout has to carry it down: a label 140
        // high comes out at 35.
        textParent.GetTransform().SetLocalScale({2.0f, 0.25f, 2.0f});
        for (const char* label : {"Level Complete", "x 12"}) {
            auto& text =
                Element(scene, label, textParent.GetTransform(), {0.5f, 0.5f}, {900.0f, 140.0f})
                    .GetSceneObject()
                    .AddComponent<UIText>();
            text.SetText(label);
        }
        for (int b = 0; b < 2; ++b) {
            // Anchored at 0.3 and 0.7 of the width, x = 324 and 756 on a 1080 screen. That is 432
            // apart, so buttons 400 wide do not overlap.
            RectTransform& button =
                Element(scene, "Button " + std::to_string(b), panel.GetTransform(),
                        {0.3f + 0.4f * static_cast<float>(b), 0.2f}, {400.0f, 160.0f});
            button.GetSceneObject().AddComponent<UIImage>();
            button.GetSceneObject().AddComponent<UIButton>().OnClick().Add([] {});
            Element(scene, "Label", button.GetTransform(), {0.5f, 0.5f}, {380.0f, 100.0f})
                .GetSceneObject()
                .AddComponent<UIText>()
                .SetText("Next");
        }
        // Done once the children exist; hiding the panel hides everything under it.
        panel.GetSceneObject().SetActive(screen == 0);
    }
}

void BM_UiLayoutAndTriangles(benchmark::State& state) {
    Engine engine;
    engine.SetScreenSize({1080.0f, 1920.0f});
    BuildMenus(engine.GetScene());
    engine.RunFrame(1.0f / 60.0f);
    const FontAtlas atlas;
    // Kept outside the loop and filled again on each pass, so the counters below describe the last
    // one.
    UiDrawList list;
    UiGeometry geometry;
    for (auto _ : state) {
        UiDrawListBuilder::Build(engine.GetScene(), {1080.0f, 1920.0f}, list);
        geometry.Build(list, atlas);
        benchmark::DoNotOptimize(geometry.Vertices().data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
    state.counters["vertices"] = static_cast<double>(geometry.Vertices().size());
}
BENCHMARK(BM_UiLayoutAndTriangles);

void BM_UiPressHitTest(benchmark::State& state) {
    Engine engine;
    BuildMenus(engine.GetScene());
    engine.RunFrame(1.0f / 60.0f);
    // Dereferenced unchecked, so the scene must already have its UISystem here.
    const UISystem& ui = *engine.GetScene().FindService<UISystem>();
    // The anchor of "Button 1" on a 1080x1920 screen: (756, 384). The three hidden screens have a
    // button at the same place.
    const Vec2 onSecondButton{1080.0f * 0.7f, 1920.0f * 0.2f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ui.ButtonAt(onSecondButton));
    }
}
BENCHMARK(BM_UiPressHitTest);

}  // namespace
