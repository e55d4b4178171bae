// A text label: a UTF-8 string with a font size, colour and alignment. The
// renderer lays it out and rasterises it; this component only holds what to
// show. Text labels are raycast targets by default, like images; clear
// raycastTarget on labels that sit over controls they must not shield.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/ui/Graphic.h"

namespace eng {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text final : public Graphic {
public:
    const std::string& text() const { return text_; }
    // Copied into the label's own buffer, which keeps its room: a label
    // rewritten every frame allocates nothing once it has held its longest.
    void SetText(std::string_view value) {
        if (text_ != value) text_.assign(value);
    }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);  // at least 1
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) { fontStyle_ = s; }
    // A font name for the renderer's font store ("" = the default font).
    const std::string& font() const { return font_; }
    void SetFont(std::string name) { font_ = std::move(name); }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float v) { lineSpacing_ = v; }
    // Characters, not bytes.
    size_t characterCount() const;

private:
    std::string text_;
    std::string font_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1.0f;
};

}  // namespace eng
