// A one-line (or multi-line) text entry box.
//
// Selecting it (a press on it, or navigation) starts editing; while it is
// selected and focused it takes the frame's typed text from Input (see
// Input::inputString), before navigation, so typing never moves the
// selection. Backspace removes the last character; Return ends the edit of
// a single-line field (multi-line fields take it as a newline); Escape ends
// it and restores the text it had when editing began. Ending the edit,
// including by losing the selection, raises onEndEdit.
//
// characterLimit counts characters (UTF-8 code points), never bytes, and
// applies to typed and assigned text alike; 0 means no limit. Typed control
// characters and malformed UTF-8 are dropped. The content type filters typed
// characters (assigned text is only cut to the limit).
//
// onValueChanged is raised for every change of the text, typed or
// assigned; SetTextWithoutNotify skips it.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace eng {


class InputField final : public Selectable,
                         public IPointerClickHandler,
                         public IUpdateSelectedHandler,
                         public ISubmitHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };
    enum class LineType { SingleLine, MultiLineNewline };

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string_view value) { Assign(value, true); }
    void SetTextWithoutNotify(std::string_view value) { Assign(value, false); }

    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);  // negative counts as 0 (no limit)
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType t) { contentType_ = t; }
    LineType lineType() const { return lineType_; }
    void SetLineType(LineType t) { lineType_ = t; }
    bool readOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }

    // The label that shows the text, and the graphic shown while it is empty.
    Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* g);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Whether the last edit ended with Escape.
    bool wasCanceled() const { return wasCanceled_; }

    void OnPointerClick(PointerEventData& e) override;
    void OnUpdateSelected(BaseEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnDisable() override;

private:
    void Assign(std::string_view value, bool notify);
    void ProcessTyped(std::string_view typed);
    bool Accepts(char32_t c, const std::string& current) const;
    void ShowText();
    void EndEdit(bool canceled);

    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    std::string text_;
    std::string original_;  // the text when editing began
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    bool readOnly_ = false;
    bool focused_ = false;
    bool wasCanceled_ = false;
};

}  // namespace eng
