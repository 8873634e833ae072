/*
 * Holds the colour, alpha and sprite drawn in a rectangle, and starts tweens of the colour and
 * alpha. Direct calls and tween steps both go through SetColor or SetAlpha, so both get
 * KeepColor's clamping and its refusal of values that are not finite.
 */
#include "platform/ui/UIImage.h"

#include "platform/scene/Scene.h"
#include "platform/time/Tweens.h"
#include "platform/ui/UIColor.h"

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(UIImage, "UIImage");

void UIImage::DeclareFields(FieldDeclarations<UIImage>& fields) {
    fields.AddEnabledFlag("_enabled");
    fields.Add("_color", &UIImage::_color).Range(0.0f, 1.0f);
    fields.Add("_alpha", &UIImage::_alpha).Range(0.0f, 1.0f);
    fields.Add("_sprite", &UIImage::_sprite);
}

void UIImage::SetColor(Color color) { KeepColor(color, _color, _alpha); }

// Passes the present colour back in with the new alpha: 1.3 is stored as 1, and NaN changes
// nothing.
void UIImage::SetAlpha(float alpha) { KeepColor(Color{_color, alpha}, _color, _alpha); }

TweenHandle UIImage::TweenColor(Color end, float seconds, TweenOptions options) {
    // The tween checks the image is alive before each call, so `this` is safe.
    return Tweens::Of(GetScene())
        .Rgba(
            TweenTarget(*this), [this] { return GetColor(); }, [this](Color c) { SetColor(c); },
            end, seconds, std::move(options));
}

// Each step rereads the present colour through SetAlpha, so a colour set meanwhile keeps its red,
// green and blue.
TweenHandle UIImage::TweenAlpha(float end, float seconds, TweenOptions options) {
    return Tweens::Of(GetScene())
        .Float(
            TweenTarget(*this), [this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, end,
            seconds, std::move(options));
}

void UIImage::KillTweens(bool complete) {
    Tweens& tweens = Tweens::Of(GetScene());
    if (complete) {
        tweens.CompleteAll(this);
    } else {
        tweens.KillAll(this);
    }
}

}  // namespace Platform
