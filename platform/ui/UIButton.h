#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/scene/Component.h"
#include "platform/ui/UIClickEvent.h"

namespace Platform {

// A pressable rectangle: its object's RectTransform. A click is a press that
// lands on the button and a release over it again, while it is interactable,
// enabled and shown; the click event runs on the release, in the frame's
// input step (before physics steps and updates). Where buttons overlap, the
// one drawn last (topmost) takes the press.
class UIButton : public Component {
public:
    static void DeclareFields(FieldDeclarations<UIButton>& fields);

    UIClickEvent& OnClick() { return _onClick; }
    const UIClickEvent& OnClick() const { return _onClick; }
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // Interactable, enabled and on an active object: able to take a press.
    bool CanTakePress() const;
    // Whether a screen pixel is on the button's rectangle, edges included.
    bool HitTest(Vec2 screenPixels) const;

private:
    bool _interactable = true;
    UIClickEvent _onClick;
};

}  // namespace Platform
