/*
 * Keeps the font size at 1 or more and counts UTF-8 characters.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/platform/Utf8.h"

namespace eng {

void Text::SetFontSize(int size) { fontSize_ = std::max(1, size); }

size_t Text::characterCount() const { return utf8::Length(text_); }

}  // namespace eng
