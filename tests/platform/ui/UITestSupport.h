/*
 * Shared ground for the user interface tests: a scene with a canvas, a scripted pointer and
 * helpers that build elements. Tests describe an element with a `Layout` and pass it to
 * `AddElement`, which hangs it under the canvas or a given parent. Pointer calls only queue
 * actions; they reach the engine when a frame polls its input source, so a test must run a frame
 * before it looks at their effect.
 */
#pragma once

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "tests/support/SceneFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace UITesting {

inline ::testing::AssertionResult Near2(Platform::Vec2 actual, Platform::Vec2 expected,
                                        float tolerance = 1e-3f) {
    // The tolerance applies to each axis by itself and includes its own limit. A NaN fails both
    // comparisons' demand and so ends in the failure below.
    if (std::abs(actual.x - expected.x) <= tolerance &&
        std::abs(actual.y - expected.y) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not near ("
                                         << expected.x << ", " << expected.y << ")";
}

// Pointer actions applied at the start of the next frame, in order.
class PointerScript : public Platform::InputSource {
public:
    void Down(Platform::Vec2 at) {
        _next.push_back([at](Platform::InputState& input) { input.PointerDown(at); });
    }
    void Move(Platform::Vec2 to) {
        _next.push_back([to](Platform::InputState& input) { input.PointerMove(to); });
    }
    void Up(Platform::Vec2 at) {
        _next.push_back([at](Platform::InputState& input) { input.PointerUp(at); });
    }
    void Poll(std::int64_t, Platform::InputState& input) override {
        for (const auto& action : _next) {
            action(input);
        }
        // Without this the same actions would be applied again on every later poll.
        _next.clear();
    }

private:
    std::vector<std::function<void(Platform::InputState&)>> _next;
};

// How an element sits in its parent.
struct Layout {
    // The defaults give a 100 x 100 box centred in its parent. Designated initialisers name only
    // what differs, and must keep the order of these fields.
    Platform::Vec2 anchorMin{0.5f};
    Platform::Vec2 anchorMax{0.5f};
    Platform::Vec2 pivot{0.5f};
    Platform::Vec2 anchoredPosition{0.0f};
    // Added to the span between the anchors: it is the whole size when they coincide, and a margin
    // when they stretch.
    Platform::Vec2 sizeDelta{100.0f};
};

// A scene with one canvas at the reference resolution on a 1080 x 1920 screen,
// unless a test changes the screen.
class UITest : public Testing::SceneTest {
protected:
    UITest() {
        engine.SetInputSource(&pointer);
        engine.SetScreenSize({1080.0f, 1920.0f});
        canvasObject = &scene.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Platform::Canvas>();
    }
    // `pointer` is destroyed before the base fixture, so the engine has to let go of it here or be
    // left with a dangling pointer.
    ~UITest() override { engine.SetInputSource(nullptr); }

    Platform::RectTransform& AddElement(const std::string& name, const Layout& layout,
                                        Platform::SceneObject* parent = nullptr) {
        Platform::SceneObject& object =
            scene.CreateObject(name, &(parent ? parent : canvasObject)->GetTransform());
        auto& rect = object.AddComponent<Platform::RectTransform>();
        rect.SetAnchorMin(layout.anchorMin);
        rect.SetAnchorMax(layout.anchorMax);
        rect.SetPivot(layout.pivot);
        rect.SetAnchoredPosition(layout.anchoredPosition);
        rect.SetSizeDelta(layout.sizeDelta);
        return rect;
    }

    // A button of 200 x 100 canvas units centred at `centre` (canvas units from the bottom-left).
    Platform::UIButton& AddButton(const std::string& name, Platform::Vec2 centre,
                                  Platform::SceneObject* parent = nullptr) {
        // Both anchors at the parent's corner make the position count from there, and the default
        // pivot makes it the centre: (540, 960) spans 440..640 by 910..1010. Given another parent,
        // `centre` is measured from that parent's corner.
        Platform::RectTransform& rect = AddElement(name,
                                                   {.anchorMin = {0.0f, 0.0f},
                                                    .anchorMax = {0.0f, 0.0f},
                                                    .anchoredPosition = centre,
                                                    .sizeDelta = {200.0f, 100.0f}},
                                                   parent);
        return rect.GetSceneObject().AddComponent<Platform::UIButton>();
    }

    void Tap(Platform::Vec2 at) {
        pointer.Down(at);
        // Runs the press in a frame of its own; otherwise one poll would apply both press and
        // release.
        RunFrame();
        pointer.Up(at);
        RunFrame();
    }

    PointerScript pointer;
    Platform::SceneObject* canvasObject = nullptr;
    Platform::Canvas* canvas = nullptr;
};

}  // namespace UITesting
