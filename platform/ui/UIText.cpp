/*
 * Stores one line of text with its size, colour and alignment. The alignment is kept as a word,
 * the form its field declaration accepts, and converted to and from the enum by Alignment and
 * SetAlignment.
 */
#include "platform/ui/UIText.h"

#include "platform/ui/UIColor.h"

#include <cmath>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(UIText, "UIText");

namespace {

// The order must match TextAlignment, whose value is the index here: AlignRight is 2, "right".
constexpr const char* AlignmentNames[] = {"left", "center", "right"};

}  // namespace

void UIText::DeclareFields(FieldDeclarations<UIText>& fields) {
    fields.AddEnabledFlag("_enabled");
    fields.Add("_text", &UIText::_text);
    fields.Add("_fontSize", &UIText::_fontSize).Range(1.0f, 10000.0f);
    fields.Add("_color", &UIText::_color).Range(0.0f, 1.0f);
    fields.Add("_alpha", &UIText::_alpha).Range(0.0f, 1.0f);
    fields.Add("_alignment", &UIText::_alignment).OneOf({"left", "center", "right"});
}

void UIText::SetFontSize(float size) {
    // Zero, negative, infinite and NaN sizes leave the last one in place.
    if (std::isfinite(size) && size > 0.0f) {
        _fontSize = size;
    }
}

void UIText::SetColor(Color color) { KeepColor(color, _color, _alpha); }

TextAlignment UIText::Alignment() const {
    if (_alignment == AlignmentNames[0]) {
        return TextAlignment::AlignLeft;
    }
    // A word that is neither "left" nor "right" counts as centred.
    return _alignment == AlignmentNames[2] ? TextAlignment::AlignRight : TextAlignment::AlignCenter;
}

void UIText::SetAlignment(TextAlignment alignment) {
    _alignment = AlignmentNames[static_cast<int>(alignment)];
}

}  // namespace Platform
