#include "platform/ui/RectTransform.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Tweens.h"
#include "platform/ui/Canvas.h"

#include <cmath>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(RectTransform, "RectTransform");

namespace {

bool Finite(Vec2 value) { return std::isfinite(value.x) && std::isfinite(value.y); }

void SetIfFinite(Vec2& member, Vec2 value) {
    if (Finite(value)) {
        member = value;
    }
}

UIPlacement PlacementOf(const Transform& transform);

// What `transform`'s object is laid out in: its parent's placement, or at the
// top of the scene the screen, as a canvas of pixels.
UIPlacement ParentPlacementOf(const Transform& transform) {
    if (const Transform* parent = transform.GetParent()) {
        return PlacementOf(*parent);
    }
    const Vec2 screen = transform.GetSceneObject().GetScene().GetEngine().ScreenSize();
    return {{Vec2{0.0f}, screen}, Vec2{0.0f}, Vec2{1.0f}};
}

// A canvas starts the layout afresh, whatever is above it.
UIPlacement PlacementOf(const Transform& transform) {
    const SceneObject& object = transform.GetSceneObject();
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        return canvas->RootPlacement();
    }
    return RectTransform::PlaceChild(ParentPlacementOf(transform),
                                     object.GetComponent<RectTransform>(), transform);
}

}  // namespace

void RectTransform::DeclareFields(FieldDeclarations<RectTransform>& fields) {
    fields.Add("_anchorMin", &RectTransform::_anchorMin).Range(0.0f, 1.0f);
    fields.Add("_anchorMax", &RectTransform::_anchorMax).Range(0.0f, 1.0f);
    fields.Add("_pivot", &RectTransform::_pivot).Range(0.0f, 1.0f);
    fields.Add("_anchoredPosition", &RectTransform::_anchoredPosition).Range(-100000.0f, 100000.0f);
    fields.Add("_sizeDelta", &RectTransform::_sizeDelta).Range(-100000.0f, 100000.0f);
}

void RectTransform::SetAnchorMin(Vec2 anchor) { SetIfFinite(_anchorMin, anchor); }
void RectTransform::SetAnchorMax(Vec2 anchor) { SetIfFinite(_anchorMax, anchor); }
void RectTransform::SetPivot(Vec2 pivot) { SetIfFinite(_pivot, pivot); }
void RectTransform::SetAnchoredPosition(Vec2 position) { SetIfFinite(_anchoredPosition, position); }
void RectTransform::SetSizeDelta(Vec2 size) { SetIfFinite(_sizeDelta, size); }

UIPlacement RectTransform::PlaceChild(const UIPlacement& parent, const RectTransform* child,
                                      const Transform& transform) {
    // Without a RectTransform the object fills its parent.
    const Vec2 anchorMin = child ? child->_anchorMin : Vec2{0.0f};
    const Vec2 anchorMax = child ? child->_anchorMax : Vec2{1.0f};
    const Vec2 pivot = child ? child->_pivot : Vec2{0.5f};
    const Vec2 anchored = child ? child->_anchoredPosition : Vec2{0.0f};
    const Vec2 sizeDelta = child ? child->_sizeDelta : Vec2{0.0f};

    const Vec2 parentSize = parent.rect.Size();
    const Vec2 boxMin = parent.rect.min + parentSize * anchorMin;
    const Vec2 boxMax = parent.rect.min + parentSize * anchorMax;
    const Vec2 size = boxMax - boxMin + sizeDelta;
    const Vec2 pivotPoint =
        boxMin + (boxMax - boxMin) * pivot + anchored + Vec2{transform.GetLocalPosition()};

    // The element's scale works about its pivot: a point q of its own maps to
    // pivotPoint + (q - pivotPoint) * scale in the parent's units.
    const Vec2 scale{transform.GetLocalScale()};
    UIPlacement placed;
    placed.rect = {pivotPoint - size * pivot, pivotPoint + size * (Vec2{1.0f} - pivot)};
    placed.scale = parent.scale * scale;
    placed.offset = parent.offset + parent.scale * (pivotPoint - pivotPoint * scale);
    return placed;
}

Canvas* RectTransform::GetCanvas() const { return GetSceneObject().GetComponentInParent<Canvas>(); }

UIPlacement RectTransform::Placement() const { return PlacementOf(GetTransform()); }

UIRect RectTransform::ScreenRect() const { return Placement().ScreenRect(); }

UIRect RectTransform::CanvasRect() const {
    const UIRect screen = ScreenRect();
    const Canvas* canvas = GetCanvas();
    if (!canvas) {
        return screen;
    }
    return {canvas->ScreenToCanvas(screen.min), canvas->ScreenToCanvas(screen.max)};
}

Vec2 RectTransform::ScreenPosition() const {
    const UIPlacement placed = Placement();
    return placed.ToScreen(placed.rect.min + placed.rect.Size() * _pivot);
}

void RectTransform::SetScreenPosition(Vec2 screenPixels) {
    if (!Finite(screenPixels)) {
        return;
    }
    const Transform& transform = GetTransform();
    if (GetSceneObject().GetComponent<Canvas>()) {
        return;  // a canvas's own object does not move
    }
    // The pivot is where the element's own scale leaves everything in place, so
    // it moves in the parent's units exactly as the anchored position does.
    const UIPlacement parent = ParentPlacementOf(transform);
    const UIPlacement placed = PlaceChild(parent, this, transform);
    const Vec2 pivotPoint = placed.rect.min + placed.rect.Size() * _pivot;
    SetAnchoredPosition(_anchoredPosition + parent.FromScreen(screenPixels) - pivotPoint);
}

TweenHandle RectTransform::TweenScale(Vec3 end, float seconds, TweenOptions options) {
    return Tweens::Of(GetScene()).Scale(GetTransform(), end, seconds, std::move(options));
}

void RectTransform::KillTweens(bool complete) {
    Tweens& tweens = Tweens::Of(GetScene());
    if (complete) {
        tweens.CompleteAll(&GetTransform());
    } else {
        tweens.KillAll(&GetTransform());
    }
}

}  // namespace Platform
