#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/scene/Component.h"
#include "platform/ui/UIPlacement.h"

namespace Platform {

// The root of a user interface: the elements below its object are laid out in
// canvas units against a reference resolution (portrait 1080 x 1920 by
// default) and drawn over the 3D scene in hierarchy order, depth first,
// parents before their children.
//
// The canvas is scaled to the real screen by one factor, blended between the
// width's ratio (`_matchWidthOrHeight` 0, the default, so a portrait layout
// always spans the screen's width) and the height's (1) in log space, so 0.5
// treats a screen twice as wide and half as high as the reference alike. Its
// size in canvas units is the screen's size over that factor, so the axis not
// matched grows or shrinks with the screen's shape. Canvas units and screen
// pixels both run x right, y up, from the bottom-left corner.
class Canvas : public Component {
public:
    static void DeclareFields(FieldDeclarations<Canvas>& fields);

    Vec2 ReferenceResolution() const { return _referenceResolution; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    // Each side from 1 unit; a value that is not finite is refused.
    void SetReferenceResolution(Vec2 resolution);
    // Kept to 0..1.
    void SetMatchWidthOrHeight(float match);

    // The screen the canvas covers, in pixels (the engine's screen size).
    Vec2 ScreenSize() const;
    // Screen pixels per canvas unit; always above 0.
    float ScaleFactor() const;
    // The canvas in its own units: (0, 0) to the screen's size over the factor.
    Vec2 Size() const;
    Vec2 ScreenToCanvas(Vec2 screenPixels) const;
    Vec2 CanvasToScreen(Vec2 canvasUnits) const;
    // What the canvas's children are laid out in.
    UIPlacement RootPlacement() const;

    // The factor for a screen and a reference, as the canvas computes it.
    static float ScaleFactorFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 _referenceResolution{1080.0f, 1920.0f};
    float _matchWidthOrHeight = 0.0f;
};

}  // namespace Platform
