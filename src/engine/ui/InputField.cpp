/*
 * Runs an edit of a text value from focus to end. Selecting, clicking or submitting starts it and
 * saves the text; OnUpdateSelected then feeds typed characters through the filters into Assign,
 * which stores, shows and announces a change. Return in a single-line field, Escape, deselecting
 * or disabling all finish through EndEdit, and only Escape restores the saved text.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/platform/Utf8.h"

namespace eng {

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Cuts text that is already too long, and tells listeners if that changed it; 0 means no
    // limit.
    Assign(text_, true);
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    ShowText();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    ShowText();
}

void InputField::Assign(std::string_view value, bool notify) {
    std::string next = characterLimit_ > 0 ? utf8::Truncate(value, static_cast<size_t>(characterLimit_))
                                           : std::string(value);
    if (next == text_) {
        ShowText();
        return;
    }
    // Stored and shown before the event, so a listener reading the field sees the new value.
    text_ = std::move(next);
    ShowText();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
    if (Text* t = textComponent_.get()) t->SetText(text_);
    if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

bool InputField::Accepts(char32_t c, const std::string& current) const {
    const size_t len = current.size();
    switch (contentType_) {
        case ContentType::Standard: return true;
        case ContentType::Alphanumeric:
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        case ContentType::IntegerNumber: return (c >= '0' && c <= '9') || (c == '-' && len == 0);
        case ContentType::DecimalNumber:
            if (c >= '0' && c <= '9') return true;
            // A minus is taken only as the first character, so "-5" can be typed but "5-" stays
            // "5".
            if (c == '-') return len == 0;
            return c == '.' && current.find('.') == std::string::npos;
    }
    return false;
}

void InputField::ProcessTyped(std::string_view typed) {
    std::string next = text_;
    bool ended = false;
    size_t pos = 0;
    while (pos < typed.size()) {
        char32_t c = 0;
        if (!utf8::Next(typed, pos, c)) continue;  // malformed bytes are dropped
        // Handled before the limit check, so a full field can still be shortened: with limit 3,
        // "abc" plus backspace and "d" gives "abd".
        if (c == '\b') {
            utf8::PopBack(next);
            continue;
        }
        // In a multi-line field a line break goes on to Accepts, which keeps it only for Standard
        // content.
        if (c == '\n' || c == '\r') {
            if (lineType_ == LineType::SingleLine) {
                ended = true;
                break;
            }
        } else if (c < 0x20 || c == 0x7F) {
            continue;
        }
        if (characterLimit_ > 0 && utf8::Length(next) >= static_cast<size_t>(characterLimit_)) continue;
        if (Accepts(c, next)) utf8::Append(next, c);
    }
    // One Assign for the whole batch gives at most one change event, and it precedes EndEdit so
    // that onEndEdit gets the final text.
    Assign(next, true);
    if (ended) EndEdit(false);
}

void InputField::ActivateInputField() {
    // A second call during an edit must not overwrite the text saved for Escape.
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    wasCanceled_ = false;
    original_ = text_;
}

void InputField::DeactivateInputField() { EndEdit(false); }

void InputField::EndEdit(bool canceled) {
    if (!focused_) return;
    // Cleared before the events, so a listener that ends the edit again returns at once.
    focused_ = false;
    wasCanceled_ = canceled;
    if (canceled) Assign(original_, true);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left) ActivateInputField();
}

void InputField::OnUpdateSelected(BaseEventData& e) {
    if (!focused_) return;
    // Used even when the edit ends below, so the same Escape does not also send OnCancel.
    e.Use();
    if (!IsInteractable()) {
        EndEdit(false);
        return;
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        EndEdit(true);
        return;
    }
    if (!readOnly_ && !Input::inputString().empty()) ProcessTyped(Input::inputString());
}

void InputField::OnSubmit(BaseEventData&) {
    // Submit on an idle field starts editing; while editing, Return is typed.
    ActivateInputField();
}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    EndEdit(false);
    Selectable::OnDeselect(e);
}

void InputField::OnDisable() {
    EndEdit(false);
    Selectable::OnDisable();
}

}  // namespace eng
