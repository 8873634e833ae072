#pragma once

namespace Platform {

struct WindowOptions {
    int width = 540;  // in points; 9:16, a phone held upright
    int height = 960;
    bool hidden = false;  // for offscreen drawing: a context and no window to see
};

}  // namespace Platform
