#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/scene/Component.h"
#include "platform/time/TweenHandle.h"
#include "platform/time/TweenOptions.h"
#include "platform/ui/UIPlacement.h"

namespace Platform {

class Canvas;

// The rectangle of a user-interface element, beside its object's Transform, in
// the canvas units of the nearest Canvas above it:
// - the anchors (0..1 of the parent's rectangle, min and max) mark a box in the
//   parent; the element is that box's size plus `_sizeDelta`;
// - its pivot (0..1 of its own rectangle) sits at the box's point at the same
//   fraction, moved by `_anchoredPosition` and by the Transform's local
//   position (x, y), so position tweens move elements;
// - the Transform's local scale (x, y) scales the element and everything under
//   it about the pivot, so scale tweens squash and pop menus.
// Rotation is not used. An object below a canvas without a RectTransform fills
// its parent's rectangle.
class RectTransform : public Component {
public:
    static void DeclareFields(FieldDeclarations<RectTransform>& fields);

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    // Each setter keeps the last value if given one that is not finite.
    void SetAnchorMin(Vec2 anchor);
    void SetAnchorMax(Vec2 anchor);
    void SetPivot(Vec2 pivot);
    void SetAnchoredPosition(Vec2 position);
    void SetSizeDelta(Vec2 size);

    // The canvas this element belongs to: the nearest above it, or null.
    Canvas* GetCanvas() const;
    // Where the element is now, worked out through its parents (a few steps each).
    // Without a canvas above it, the screen itself is the canvas at scale 1.
    UIPlacement Placement() const;
    // The element's own rectangle, scales applied, in canvas units and in pixels.
    UIRect CanvasRect() const;
    UIRect ScreenRect() const;
    // The pivot in screen pixels; setting it moves the anchored position so the
    // pivot lands on that pixel (the pointer's position, for a finger image).
    Vec2 ScreenPosition() const;
    void SetScreenPosition(Vec2 screenPixels);

    // Tweens the Transform's local scale (see Tweens::Scale); its target is the
    // Transform, which KillTweens finds it by.
    TweenHandle TweenScale(Vec3 end, float seconds, TweenOptions options = {});
    // Every tween on this element's Transform, each completed first (jumping to
    // its end and running its completion action) when `complete` is set.
    void KillTweens(bool complete);

    // The child's placement inside a parent's: the one rule of layout.
    static UIPlacement PlaceChild(const UIPlacement& parent, const RectTransform* child,
                                  const Transform& transform);

private:
    Vec2 _anchorMin{0.5f};
    Vec2 _anchorMax{0.5f};
    Vec2 _pivot{0.5f};
    Vec2 _anchoredPosition{0.0f};
    Vec2 _sizeDelta{100.0f};
};

}  // namespace Platform
