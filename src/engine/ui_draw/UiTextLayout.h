// How the UI drawer lays out a Text label: wrapping at spaces to the
// label's width, then placing the block of lines by the label's alignment.
//
// Wrapping: '\n' always breaks; a line wider than the width breaks at the
// last space that fits (the spaces at the break are dropped). A single word
// wider than the label is kept whole and overflows, as does a block taller
// than the label: text is never cut off or shrunk.
//
// Vertical placement: Upper puts the first line's ascent at the top edge,
// Lower the last line's descent at the bottom edge, Middle centres the
// block (ascent of the first line to descent of the last). Lines are
// lineSpacing x the font's line height apart. Baselines are whole pixels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/overlay/OverlayCanvas.h"
#include "engine/ui/Text.h"

namespace eng {

class Font;

struct TextLayoutLine {
    std::string text;
    float width = 0.f;     // pixels
    Vector2 baseline;      // where the line's alignment point sits
};

struct TextLayout {
    std::vector<TextLayoutLine> lines;
    TextAlign align = TextAlign::Left;
    float pixelSize = 0.f;
};

// Lines of utf8 at pixelSize no wider than maxWidth (maxWidth <= 0: no
// wrapping), with their widths; baselines are left at zero.
std::vector<TextLayoutLine> WrapText(Font& font, std::string_view utf8, float pixelSize, float maxWidth);

// The whole layout of a label inside rect (screen pixels).
TextLayout LayOutText(Font& font, std::string_view utf8, float pixelSize, float lineSpacing, TextAnchor anchor,
                      const Rect& rect, bool wrap = true);

}  // namespace eng
