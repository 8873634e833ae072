/*
 * Turns the pointer's presses and releases into button clicks for one scene. Canvases register
 * here, ButtonAt walks them for the topmost button under a pixel, and OnInput remembers the
 * pressed button until the release, when it decides whether to click.
 */
#include "platform/ui/UISystem.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIWalk.h"

#include <algorithm>

namespace Platform {

UISystem::UISystem(Scene& scene) : _scene(scene) { scene.AddSystem(*this); }

UISystem::~UISystem() { _scene.RemoveSystem(*this); }

bool UISystem::PointerClaimed(const Scene& scene) {
    const UISystem* system = scene.FindService<UISystem>();
    return system && system->PointerClaimed();
}

void UISystem::AddCanvas(Canvas& canvas) {
    // A canvas listed twice would be walked twice for each press.
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) {
        _canvases.push_back(&canvas);
    }
}

void UISystem::RemoveCanvas(Canvas& canvas) { std::erase(_canvases, &canvas); }

UIButton* UISystem::ButtonAt(Vec2 screenPixels) const {
    UIButton* topmost = nullptr;
    for (const Canvas* canvas : _canvases) {
        WalkCanvas(*canvas, [&](SceneObject& object, const UIPlacement& placement) {
            UIButton* button = object.GetComponent<UIButton>();
            if (button && button->CanTakePress() && placement.ScreenRect().Contains(screenPixels)) {
                topmost = button;  // later in draw order is drawn over the earlier
            }
        });
    }
    return topmost;
}

void UISystem::OnInput() {
    const InputState& input = _scene.GetEngine().Input();
    // A release is cleared one input step late, so code running after OnInput in the release frame
    // still sees the press as claimed.
    if (_releasedLastFrame) {
        _releasedLastFrame = false;
        _claimed = false;
        _pressed = nullptr;
    }
    const auto press = [&] {
        UIButton* button = ButtonAt(input.PointerPressPosition());
        _pressed = button;
        _claimed = button && !button->OnClick().IsEmpty();
        // After a lift and a new press in one frame, this stops the next frame from dropping the
        // new press.
        _releasedLastFrame = false;
    };
    const auto release = [&] {
        _releasedLastFrame = true;
        UIButton* button = _pressed.Get();
        // The button may have been destroyed or disabled, or the pointer may have left it, since
        // the press; each of these cancels the click.
        if (button && button->CanTakePress() && button->HitTest(input.PointerPosition())) {
            button->OnClick().Invoke();
        }
    };
    // Both in one frame: still held means the lift came before the new press.
    const bool liftedFirst = input.PointerWentUp() && input.PointerHeld();
    if (liftedFirst) {
        release();
    }
    if (input.PointerWentDown()) {
        press();
    }
    // A tap that goes down and up within one frame is not held at its end, so its press runs first
    // and its release can still click.
    if (input.PointerWentUp() && !liftedFirst) {
        release();
    }
}

}  // namespace Platform
