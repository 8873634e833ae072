#pragma once

#include "platform/scene/FrameSystem.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UIButton.h"

#include <vector>

namespace Platform {

class Canvas;
class Scene;

// The scene's user interface, a frame system made on first use: canvases join
// it while enabled. In the frame's input step, before the physics steps and
// the updates, it hit-tests the pointer's press against the buttons and runs a
// click on the release.
//
// A press that lands on a button with at least one click handler belongs to
// the UI from its press to its release (both frames included), and gameplay
// that steers from presses leaves it alone (PointerClaimed). A press anywhere
// else, on a button with no handler (the start menu's) included, is
// gameplay's too.
class UISystem : public FrameSystem {
public:
    explicit UISystem(Scene& scene);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // Whether the scene's current press belongs to the UI; false in a scene
    // without a user interface.
    static bool PointerClaimed(const Scene& scene);
    bool PointerClaimed() const { return _claimed; }
    // The button the current press landed on, if it is still there.
    UIButton* PressedButton() const { return _pressed.Get(); }

    // Enabled canvases, in the order they were enabled (the order they draw).
    const std::vector<Canvas*>& Canvases() const { return _canvases; }
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // The topmost button able to take a press at a screen pixel, or null.
    UIButton* ButtonAt(Vec2 screenPixels) const;

    void OnInput() override;

private:
    Scene& _scene;
    std::vector<Canvas*> _canvases;
    Ref<UIButton> _pressed;
    bool _claimed = false;
    bool _releasedLastFrame = false;
};

}  // namespace Platform
