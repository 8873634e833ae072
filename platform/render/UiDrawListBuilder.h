#pragma once

#include "platform/render/UiDrawList.h"

namespace Platform {

class Scene;

// Fills a UiDrawList from the scene's enabled canvases, in the order they were
// enabled, each in hierarchy order: for every active object, its image (a
// rectangle or a sprite), then its text, each only while that component is
// enabled. Elements scaled to nothing, or text with no characters, add
// nothing. Allocates nothing once the list has the capacity.
class UiDrawListBuilder {
public:
    // `framebuffer` is the picture's size in pixels, which may be finer than
    // the screen the canvases are laid out on (a window's points).
    static void Build(const Scene& scene, Vec2 framebuffer, UiDrawList& list);
};

}  // namespace Platform
