/*
 * Answers whether a button may take a press and whether a pixel lies on it; UISystem asks before
 * running a click.
 */
#include "platform/ui/UIButton.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(UIButton, "UIButton");

void UIButton::DeclareFields(FieldDeclarations<UIButton>& fields) {
    fields.AddEnabledFlag("_enabled");
    fields.Add("_interactable", &UIButton::_interactable);
}

bool UIButton::CanTakePress() const { return _interactable && IsActiveAndEnabled(); }

bool UIButton::HitTest(Vec2 screenPixels) const {
    // Without a RectTransform on the same object there is no rectangle, so no pixel hits.
    const RectTransform* rect = GetSceneObject().GetComponent<RectTransform>();
    return rect && rect->ScreenRect().Contains(screenPixels);
}

}  // namespace Platform
