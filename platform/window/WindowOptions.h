#pragma once

namespace Platform {

class InputSource;

struct WindowOptions {
    int width = 540;  // in points; 9:16, a phone held upright
    int height = 960;
    bool hidden = false;  // for offscreen drawing: a context and no window to see
    // Moves the pointer in place of the mouse and touch (a demo pilot); keys
    // and closing the window still come from the window.
    InputSource* pointer = nullptr;
};

}  // namespace Platform
