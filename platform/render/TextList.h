#pragma once

#include "platform/maths/Maths.h"
#include "platform/render/Material.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace Platform {

// One line of text on the screen. The characters live in the item, so filling
// a list each frame allocates nothing; a longer text is cut at MaxLength.
struct ScreenText {
    static constexpr std::size_t MaxLength = 63;

    Vec2 position{0.0f};     // the top-left of the line, in pixels from the screen's top-left
    float pixelSize = 0.0f;  // the font's ascent to descent
    Color color{1.0f};
    std::array<char, MaxLength + 1> characters{};
    std::size_t length = 0;

    std::string_view Text() const { return {characters.data(), length}; }
    void SetText(std::string_view text) {
        length = std::min(text.size(), MaxLength);
        std::copy_n(text.data(), length, characters.data());
        characters[length] = '\0';
    }
};

// A filled rectangle behind text, in pixels from the screen's top-left.
struct ScreenPanel {
    Vec2 position{0.0f};
    Vec2 size{0.0f};
    Color color{1.0f};
};

// What is drawn over the frame, in the framebuffer's pixels: the panels, then
// the text on them, each in the order added. The vectors keep their capacity.
struct TextList {
    std::vector<ScreenPanel> panels;
    std::vector<ScreenText> texts;

    void AddPanel(Vec2 position, Vec2 size, Color color) {
        panels.push_back({position, size, color});
    }
    void AddText(std::string_view text, Vec2 position, float pixelSize, Color color) {
        ScreenText& item = texts.emplace_back();
        item.position = position;
        item.pixelSize = pixelSize;
        item.color = color;
        item.SetText(text);
    }
    void Clear() {
        panels.clear();
        texts.clear();
    }
};

}  // namespace Platform
