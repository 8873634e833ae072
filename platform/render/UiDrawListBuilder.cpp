/*
 * Walks the canvases of a scene and records what their images and texts show as items in
 * framebuffer pixels. Build works out the scale from canvas units to pixels once, and an ItemAdder
 * carries it through every canvas, appending to the same list. The order of the walk is therefore
 * the draw order, and an object's text lands on top of its own image.
 */
#include "platform/render/UiDrawListBuilder.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UIWalk.h"

#include <cmath>

namespace Platform {
namespace {

// Below this a glyph is not worth a quad.
constexpr float SmallestTextPixels = 0.5f;

class ItemAdder {
public:
    ItemAdder(UiDrawList& list, Vec2 pixelsPerUnit, float framebufferHeight)
        : _list(list), _pixelsPerUnit(pixelsPerUnit), _height(framebufferHeight) {}

    void operator()(SceneObject& object, const UIPlacement& placement) {
        const UIImage* image = object.GetComponent<UIImage>();
        const UIText* text = object.GetComponent<UIText>();
        // Tested before the placement is used, so objects with nothing to show cost no rectangle.
        if (!(image && image->IsActiveAndEnabled()) && !(text && text->IsActiveAndEnabled())) {
            return;
        }
        // Canvas y runs up and item y runs down, so the rectangle's max.y becomes its top. With 2
        // pixels a unit and a height of 800, y from 100 to 150 becomes a top of 500 and a bottom
        // of 600.
        const UIRect screen = placement.ScreenRect();
        const Vec2 topLeft{screen.min.x * _pixelsPerUnit.x,
                           _height - screen.max.y * _pixelsPerUnit.y};
        const Vec2 bottomRight{screen.max.x * _pixelsPerUnit.x,
                               _height - screen.min.y * _pixelsPerUnit.y};
        if (image && image->IsActiveAndEnabled()) {
            AddImage(*image, topLeft, bottomRight);
        }
        if (text && text->IsActiveAndEnabled()) {
            AddText(*text, placement, topLeft, bottomRight);
        }
    }

private:
    void AddImage(const UIImage& image, Vec2 topLeft, Vec2 bottomRight) {
        // Negating the comparison refuses a NaN corner as well as an empty or flipped rectangle.
        if (!(bottomRight.x > topLeft.x && bottomRight.y > topLeft.y)) {
            return;
        }
        UiDrawItem& item = _list.items.emplace_back();
        item.kind = image.GetSprite() ? UiItemKind::Sprite : UiItemKind::Rectangle;
        item.topLeft = topLeft;
        item.bottomRight = bottomRight;
        item.color = image.GetColor();
        item.sprite = image.GetSprite();
    }

    void AddText(const UIText& text, const UIPlacement& placement, Vec2 topLeft, Vec2 bottomRight) {
        const Vec2 scale = placement.scale;
        const float pixelSize = text.FontSize() * scale.y * _pixelsPerUnit.y;
        // The negated tests catch NaN too. Unlike an image, a text is kept even when its rectangle
        // is empty, because only its scale and size count here.
        if (text.Text().empty() || !(scale.x > 0.0f) || !(pixelSize >= SmallestTextPixels) ||
            !std::isfinite(pixelSize)) {
            return;
        }
        UiDrawItem& item = _list.items.emplace_back();
        item.kind = UiItemKind::Text;
        item.topLeft = topLeft;
        item.bottomRight = bottomRight;
        item.color = text.GetColor();
        item.text = text.Text();
        item.pixelSize = pixelSize;
        // The pixel size already holds the y scale, so only the ratio is left to apply across: a
        // scale of (2, 1) with square pixels gives 2. A zero divisor cannot reach this line, as it
        // would have made pixelSize too small above.
        item.stretch = (scale.x * _pixelsPerUnit.x) / (scale.y * _pixelsPerUnit.y);
        item.alignment = text.Alignment();
    }

    UiDrawList& _list;
    Vec2 _pixelsPerUnit;
    float _height;
};

}  // namespace

void UiDrawListBuilder::Build(const Scene& scene, Vec2 framebuffer, UiDrawList& list) {
    list.Clear();
    list.screen = framebuffer;
    const UISystem* system = scene.FindService<UISystem>();
    if (!system) {
        return;
    }
    // Canvases are laid out on the engine's screen; the framebuffer may hold more pixels.
    const Vec2 screen = scene.GetEngine().ScreenSize();
    ItemAdder add{list, framebuffer / screen, framebuffer.y};
    for (const Canvas* canvas : system->Canvases()) {
        WalkCanvas(*canvas, add);
    }
}

}  // namespace Platform
