/*
 * Converts between screen pixels and canvas units with one scale factor for both axes. The factor
 * is worked out on each request from the engine's screen size, the reference resolution and the
 * match value, so no cached result can go stale. Between OnEnable and OnDisable the canvas is
 * registered with the scene's UISystem.
 */
#include "platform/ui/Canvas.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(Canvas, "Canvas");

void Canvas::DeclareFields(FieldDeclarations<Canvas>& fields) {
    fields.Add("_referenceResolution", &Canvas::_referenceResolution).Range(1.0f, 100000.0f);
    fields.Add("_matchWidthOrHeight", &Canvas::_matchWidthOrHeight).Range(0.0f, 1.0f);
}

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight) {
    // Written as a negated test so that NaN, which fails every comparison, also gives 1.
    if (!(reference.x > 0.0f && reference.y > 0.0f && screen.x > 0.0f && screen.y > 0.0f)) {
        return 1.0f;
    }
    const float match =
        std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    // Blending logarithms lets opposite ratios cancel: twice the width and half the height at
    // match 0.5 give 1 and -1, hence a factor of 1, where averaging the ratios would give 1.25.
    const float byWidth = std::log2(screen.x / reference.x);
    const float byHeight = std::log2(screen.y / reference.y);
    const float factor = std::exp2(byWidth + (byHeight - byWidth) * match);
    return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

void Canvas::SetReferenceResolution(Vec2 resolution) {
    if (std::isfinite(resolution.x) && std::isfinite(resolution.y)) {
        // The floor of 1 keeps the later divisions away from zero.
        _referenceResolution = glm::max(resolution, Vec2{1.0f});
    }
}

void Canvas::SetMatchWidthOrHeight(float match) {
    if (std::isfinite(match)) {
        _matchWidthOrHeight = std::clamp(match, 0.0f, 1.0f);
    }
}

Vec2 Canvas::ScreenSize() const { return GetScene().GetEngine().ScreenSize(); }

float Canvas::ScaleFactor() const {
    return ScaleFactorFor(ScreenSize(), _referenceResolution, _matchWidthOrHeight);
}

Vec2 Canvas::Size() const { return ScreenSize() / ScaleFactor(); }

Vec2 Canvas::ScreenToCanvas(Vec2 screenPixels) const { return screenPixels / ScaleFactor(); }

Vec2 Canvas::CanvasToScreen(Vec2 canvasUnits) const { return canvasUnits * ScaleFactor(); }

UIPlacement Canvas::RootPlacement() const {
    const float factor = ScaleFactor();
    return {{Vec2{0.0f}, ScreenSize() / factor}, Vec2{0.0f}, Vec2{factor}};
}

void Canvas::OnEnable() { GetScene().GetService<UISystem>().AddCanvas(*this); }

void Canvas::OnDisable() { GetScene().GetService<UISystem>().RemoveCanvas(*this); }

}  // namespace Platform
