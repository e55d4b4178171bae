/*
 * Turns a string into placed lines in two passes. The text is first split at line feeds and each
 * paragraph filled greedily, word by word, from measured widths; then the list is walked once to
 * give each line its baseline. Splitting yields at least one line even for empty text, and the
 * placement relies on that when it counts the gaps between lines.
 */
#include "engine/ui_draw/UiTextLayout.h"

#include <cmath>

#include "engine/overlay/Font.h"

namespace eng {

namespace {

constexpr float kFitSlack = 0.5f;  // pixels: rounding must not break a line that fits

void WrapParagraph(Font& font, std::string_view para, float px, float maxWidth,
                   std::vector<TextLayoutLine>& out) {
    // Unwrapped text keeps its spaces as written, while the loop below joins words with single
    // ones.
    if (maxWidth <= 0.f) {
        out.push_back({std::string(para), font.MeasureLine(para, px), {}});
        return;
    }
    std::string current;
    float currentWidth = 0.f;
    bool have = false;
    size_t pos = 0;
    while (pos <= para.size()) {
        // The next word, with the spaces before it skipped.
        while (pos < para.size() && para[pos] == ' ') ++pos;
        if (pos >= para.size()) break;
        size_t end = para.find(' ', pos);
        if (end == std::string_view::npos) end = para.size();
        const std::string_view word = para.substr(pos, end - pos);
        const std::string candidate = have ? current + " " + std::string(word) : std::string(word);
        // The whole candidate is measured, not the word alone, so the joining spaces count towards
        // the width.
        const float width = font.MeasureLine(candidate, px);
        // The first word is taken whatever its width, which is what keeps an overlong word whole.
        if (!have || width <= maxWidth + kFitSlack) {
            current = candidate;
            currentWidth = width;
            have = true;
        } else {
            out.push_back({current, currentWidth, {}});
            current = std::string(word);
            currentWidth = font.MeasureLine(current, px);
        }
        pos = end;
    }
    // An empty paragraph is an empty line.
    out.push_back({have ? current : std::string(), have ? currentWidth : 0.f, {}});
}

}  // namespace

std::vector<TextLayoutLine> WrapText(Font& font, std::string_view utf8, float pixelSize, float maxWidth) {
    std::vector<TextLayoutLine> lines;
    size_t start = 0;
    while (true) {
        const size_t end = utf8.find('\n', start);
        const std::string_view para = utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        WrapParagraph(font, para, pixelSize, maxWidth, lines);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

TextLayout LayOutText(Font& font, std::string_view utf8, float pixelSize, float lineSpacing, TextAnchor anchor,
                      const Rect& rect, bool wrap) {
    TextLayout layout;
    layout.pixelSize = pixelSize;
    if (!(pixelSize > 0.f) || !std::isfinite(pixelSize)) return layout;
    layout.lines = WrapText(font, utf8, pixelSize, wrap ? rect.width : 0.f);

    // Relies on the anchors being numbered row by row: 5 gives column 2 and row 1, the right
    // middle.
    const int a = static_cast<int>(anchor);
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    layout.align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
    const float x = column == 0 ? rect.xMin() : column == 1 ? rect.center().x : rect.xMax();

    const float ascent = font.Ascent(pixelSize);
    const float descent = font.Descent(pixelSize);  // negative
    const float step = font.LineHeight(pixelSize) * (std::isfinite(lineSpacing) ? lineSpacing : 1.f);
    const float gaps = step * static_cast<float>(layout.lines.size() - 1);
    float first = 0.f;
    // y grows upwards. For Middle, one line with ascent 16 and descent -4 around y 50 gets 50 + 10
    // - 16 = 44, so it spans 40 to 60.
    if (row == 0) first = rect.yMax() - ascent;
    else if (row == 2) first = rect.yMin() - descent + gaps;
    else first = rect.center().y + (ascent - descent + gaps) * 0.5f - ascent;

    for (size_t i = 0; i < layout.lines.size(); ++i) {
        // Each baseline is rounded from the exact position, so rounding errors do not add up down
        // the block.
        layout.lines[i].baseline = {x, std::round(first - step * static_cast<float>(i))};
    }
    return layout;
}

}  // namespace eng
