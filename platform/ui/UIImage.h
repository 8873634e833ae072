#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/time/TweenHandle.h"
#include "platform/time/TweenOptions.h"

namespace Platform {

// Fills its RectTransform's rectangle with a colour: a plain rectangle, or the
// `_sprite` PNG tinted by it. Panels are objects with an image. Drawn while the
// component is enabled and its object active; a colour's alpha of 0 draws
// nothing visible but still draws.
class UIImage : public Component {
public:
    static void DeclareFields(FieldDeclarations<UIImage>& fields);

    Color GetColor() const { return Color{_color, _alpha}; }
    // Each channel kept to 0..1; a colour with a channel that is not finite is
    // refused and the last kept.
    void SetColor(Color color);
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    const SpritePtr& GetSprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }

    // Tweens of the colour, or only its alpha; their target is this image, which
    // KillTweens finds them by.
    TweenHandle TweenColor(Color end, float seconds, TweenOptions options = {});
    TweenHandle TweenAlpha(float end, float seconds, TweenOptions options = {});
    // Every tween on this image, each completed first when `complete` is set.
    void KillTweens(bool complete);

private:
    Vec3 _color{1.0f};
    float _alpha = 1.0f;
    SpritePtr _sprite;
};

}  // namespace Platform
