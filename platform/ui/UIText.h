#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// Where a line sits across its rectangle.
enum class TextAlignment : std::uint8_t { AlignLeft, AlignCenter, AlignRight };

// One line of text in its RectTransform's rectangle: `_fontSize` canvas units
// from the font's ascent to its descent, centred on the rectangle's height and
// placed along its width by `_alignment` ("left", "center", "right"). The
// element's scale scales the glyphs too. Characters outside printable ASCII
// show as '?'.
class UIText : public Component {
public:
    static void DeclareFields(FieldDeclarations<UIText>& fields);

    const std::string& Text() const { return _text; }
    // Keeps its buffer, so a counter's short texts allocate nothing.
    void SetText(std::string_view text) { _text.assign(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    Color GetColor() const { return Color{_color, _alpha}; }
    void SetColor(Color color);
    TextAlignment Alignment() const;
    void SetAlignment(TextAlignment alignment);

private:
    std::string _text;
    float _fontSize = 64.0f;
    Vec3 _color{1.0f};
    float _alpha = 1.0f;
    std::string _alignment = "center";
};

}  // namespace Platform
