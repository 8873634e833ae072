#pragma once

#include "platform/maths/Maths.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UIText.h"

#include <string_view>
#include <vector>

namespace Platform {

enum class UiItemKind : std::uint8_t { Rectangle, Sprite, Text };

// One thing the user interface draws, in screen pixels from the top-left (y
// down, as the text overlay works). A text item's rectangle is its element's;
// the glyphs are laid out in it at `pixelSize`, stretched across by
// `stretch` (its element's x scale over its y scale).
struct UiDrawItem {
    UiItemKind kind = UiItemKind::Rectangle;
    Vec2 topLeft{0.0f};
    Vec2 bottomRight{0.0f};
    Color color{1.0f};
    SpritePtr sprite;  // kept by the scene too, so copying it allocates nothing
    // Valid until the scene next changes: the builder and the drawing share a frame.
    std::string_view text;
    float pixelSize = 0.0f;
    float stretch = 1.0f;
    TextAlignment alignment = TextAlignment::AlignCenter;
};

// What the canvases of a scene show this frame, in draw order. Keeps its capacity.
struct UiDrawList {
    std::vector<UiDrawItem> items;
    Vec2 screen{0.0f};

    void Clear() { items.clear(); }
};

}  // namespace Platform
