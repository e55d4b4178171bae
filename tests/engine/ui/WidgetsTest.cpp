// Sliders, toggles, input fields, and a scrolling list laid out by a
// vertical layout group.
#include <cmath>

#include "UITestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/platform/Utf8.h"
#include "engine/ui/VerticalLayoutGroup.h"

using eng::KeyCode;
using eng::Vector2;
using uitest::UITest;

namespace {
// 你好世界和平: six characters, three bytes each.
const std::string kChinese = "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C\xE5\x92\x8C\xE5\xB9\xB3";
}  // namespace

TEST_F(UITest, SliderFollowsTheFingerAlongItsRect) {
    // 400 wide from x = 100: each 40 px is a tenth of the range.
    eng::GameObject* go = Box("slider", {100, 100}, {400, 40});
    go->AddComponent<eng::Image>();
    auto* slider = go->AddComponent<eng::Slider>();
    slider->SetMinValue(-10);
    slider->SetMaxValue(10);
    auto* fill = eng::CreateRectObject("fill", go->transform())->GetComponent<eng::RectTransform>();
    slider->SetFillRect(fill);
    // The listener outlives this check: it stays attached for the rest of the test, but the list
    // is only compared once, before the whole-number steps add to it.
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // x = 200 is 100 px into the 400 px slider, a quarter of the way, and a quarter of the 20-wide
    // range above -10 is -5.
    in().TouchBegin(0, {200, 120});  // a press sets the value at once
    Step();
    EXPECT_NEAR(slider->value(), -5.0f, 1e-4f);
    // 103 / 400 = 0.2575, times 20, less 10, gives -4.85, so even 3 px of movement must show up in
    // the value.
    in().TouchMove(0, {203, 160});  // no drag threshold; off the slider vertically still counts
    Step();
    EXPECT_NEAR(slider->value(), -4.85f, 1e-4f);
    // The slider ends at x = 500, so this is 400 px past it and only the clamp keeps the value at
    // the maximum.
    in().TouchMove(0, {900, 120});
    Step();
    EXPECT_EQ(slider->value(), 10.0f) << "clamped at the end";
    EXPECT_NEAR(fill->anchorMax().x, 1.0f, 1e-6f) << "the fill follows";
    in().TouchEnd(0, {900, 120});
    Step();
    // One call for the press and one for each of the two moves; the release happens at the clamped
    // value, changes nothing and so must not call again.
    EXPECT_EQ(seen.size(), 3u);

    slider->SetWholeNumbers(true);
    slider->SetDirection(eng::Slider::Direction::RightToLeft);
    // 0.7175 of the range gives -10 + 14.35 = 4.35, which whole numbers round to 4. Reading it
    // from the left would give -4.35 instead, so both settings are checked by one tap.
    Tap({213, 120}, {213, 120});  // 28.25 % from the left = 71.75 % along a right-to-left slider
    EXPECT_EQ(slider->value(), 4.0f);

    slider->SetInteractable(false);
    // This tap is 95 % from the left, 5 % along the reversed slider, and would set -9 if it were
    // accepted.
    Tap({480, 120}, {480, 120});
    EXPECT_EQ(slider->value(), 4.0f) << "not interactable";
    // NaN fails every ordered comparison, so a plain min/max clamp can't be relied on to catch it;
    // the value has to stay as it was.
    slider->SetValue(std::nanf(""));
    EXPECT_EQ(slider->value(), 4.0f) << "not a number is refused";
}

TEST_F(UITest, TogglesFlipAndGroupsKeepOneOn) {
    auto makeToggle = [&](const char* name, float x) {
        eng::GameObject* go = Box(name, {x, 0}, {50, 50});
        go->AddComponent<eng::Image>();
        return go->AddComponent<eng::Toggle>();
    };
    eng::Toggle* solo = makeToggle("solo", 0);
    auto* check = Box("check", {0, 0}, {10, 10}, solo->gameObject())->AddComponent<eng::Image>();
    solo->SetGraphic(check);
    // No frame has run since the graphic was assigned, so assigning it must already bring it in
    // line with the toggle being off.
    EXPECT_FALSE(check->enabled());
    int changes = 0;
    solo->onValueChanged.AddListener([&](bool) { ++changes; });
    Tap({25, 25}, {25, 25});
    EXPECT_TRUE(solo->isOn());
    EXPECT_TRUE(check->enabled()) << "the checkmark follows";
    // The count below stays at 1, from the tap alone, although the toggle has now changed twice.
    solo->SetIsOnWithoutNotify(false);
    EXPECT_EQ(changes, 1);

    auto* group = eng::GameObject::Create("group")->AddComponent<eng::ToggleGroup>();
    eng::Toggle* low = makeToggle("low", 100);
    eng::Toggle* high = makeToggle("high", 200);
    // Both toggles join while off and none is picked at that moment; the choice falls to the group
    // on the next frame.
    low->SetGroup(group);
    high->SetGroup(group);
    Step();  // the group's Start turns its first toggle on
    EXPECT_TRUE(low->isOn());
    Tap({225, 25}, {225, 25});
    EXPECT_TRUE(high->isOn());
    EXPECT_FALSE(low->isOn());
    // On a toggle without a group this second tap would switch it off. Here the group refuses it,
    // because otherwise none of its toggles would be on.
    Tap({225, 25}, {225, 25});
    EXPECT_TRUE(high->isOn()) << "the one that is on stays on";
    // With this allowed, the very same tap now gets through and the group is left with no toggle
    // on.
    group->SetAllowSwitchOff(true);
    Tap({225, 25}, {225, 25});
    EXPECT_FALSE(high->isOn());
}

TEST_F(UITest, InputFieldLimitCountsCharactersNotBytes) {
    eng::GameObject* go = Box("name", {0, 0}, {300, 40});
    go->AddComponent<eng::Image>();
    auto* field = go->AddComponent<eng::InputField>();
    auto* label = eng::CreateRectObject("label", go->transform())->AddComponent<eng::Text>();
    field->SetTextComponent(label);
    // The text typed below has six characters in 18 bytes. A limit counted in bytes would stop
    // inside the second character; counted in characters it keeps five, which is 5 x 3 = 15 bytes.
    field->SetCharacterLimit(5);
    std::vector<std::string> ends;
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    // Typed text goes to the focused field, so the checks that follow mean nothing unless this tap
    // gives it focus; hence the ASSERT.
    Tap({10, 10}, {10, 10});
    ASSERT_TRUE(field->isFocused());
    in().TypeText(kChinese);
    Step();
    EXPECT_EQ(field->text(), kChinese.substr(0, 15)) << "five whole characters";
    EXPECT_EQ(label->text(), field->text());

    // Backspace removes one whole character; typing WASD does not navigate.
    in().TapKey(KeyCode::Backspace);
    // The key press and the typed letter are fed separately, as both come from one keystroke.
    // Backspace has to be applied before the letter: it leaves four characters (12 bytes), which
    // makes room for "d" as the fifth.
    in().PressKey(KeyCode::D);
    in().TypeText("d");
    Step();
    in().ReleaseKey(KeyCode::D);
    EXPECT_EQ(field->text(), kChinese.substr(0, 12) + "d");
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), go);

    // Malformed bytes and control characters are dropped.
    in().TypeText(std::string("\xE4\xBD", 2) + "\x01");
    Step();
    EXPECT_EQ(field->text(), kChinese.substr(0, 12) + "d");

    // Return ends the edit: focus is lost and onEndEdit is called exactly once, with the final
    // text.
    in().TapKey(KeyCode::Return);
    Step();
    EXPECT_FALSE(field->isFocused());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], field->text());

    // Assigned text is cut to the limit too; Escape restores the old text.
    field->SetText("abcdefgh");
    // The cut is made inside SetText, with the field unfocused and no frame run in between.
    EXPECT_EQ(field->text(), "abcde");
    // The text at this moment, "abcde", is what Escape brings back. Backspace then takes the "e",
    // so editing starts with the caret at the end.
    field->ActivateInputField();
    in().TapKey(KeyCode::Backspace);
    Step();
    EXPECT_EQ(field->text(), "abcd");
    in().TapKey(KeyCode::Escape);
    Step();
    EXPECT_EQ(field->text(), "abcde");
    // This flag is how a caller can tell an edit dropped with Escape from one finished with
    // Return.
    EXPECT_TRUE(field->wasCanceled());
}

TEST_F(UITest, Utf8HelpersNeverSplitACharacter) {
    using namespace eng::utf8;
    EXPECT_EQ(Length(kChinese), 6u);
    // The literal is in two pieces because a hex escape takes every hex digit after it, and "b"
    // would be read as part of \xFF.
    EXPECT_EQ(Length(std::string("a\xFF" "b", 3)), 3u) << "a malformed byte counts as one";
    EXPECT_EQ(Truncate(kChinese, 2), kChinese.substr(0, 6));
    // The first byte announces a three-byte character but only two bytes are there, so each is
    // malformed and counts alone; cutting to one keeps just the first.
    EXPECT_EQ(Truncate(std::string("\xE4\xBD", 2), 1), std::string("\xE4", 1));
    std::string s = "x" + kChinese.substr(0, 3);
    // The last character is three bytes long and all of them must go, leaving no stray
    // continuation bytes behind the "x".
    PopBack(s);
    EXPECT_EQ(s, "x");
    // Two bytes spelling a value that fits in one. UTF-8 permits only the shortest form, so
    // decoding must fail.
    std::string overlong("\xC0\xAF", 2);
    size_t pos = 0;
    char32_t cp;
    EXPECT_FALSE(Next(overlong, pos, cp));
}

TEST_F(UITest, ScrollListStacksItsItemsAndScrollsByDragWithoutClickingThem) {
    // A 300-high viewport over a list of five 100-high buttons.
    eng::GameObject* view = Box("view", {100, 100}, {200, 300});
    view->AddComponent<eng::Image>();
    view->AddComponent<eng::RectMask2D>();
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetMovementType(eng::ScrollRect::MovementType::Clamped);
    // Without inertia the list stays where the finger leaves it, so the positions checked after a
    // release are exact.
    scroll->SetInertia(false);

    eng::GameObject* content = eng::CreateRectObject("content", view->transform());
    auto* contentRect = content->GetComponent<eng::RectTransform>();
    // Stretched along the viewport's top edge with the pivot at the top, the content grows
    // downwards when the fitter sets its height, and its top stays in place.
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({0, 0});
    auto* layout = content->AddComponent<eng::VerticalLayoutGroup>();
    layout->SetPadding({5, 5, 20, 20});
    layout->SetSpacing(10);
    layout->SetChildControlWidth(true);
    content->AddComponent<eng::ContentSizeFitter>()->SetVerticalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(contentRect);

    std::vector<eng::Button*> items;
    int clicks = 0;
    for (int i = 0; i < 5; ++i) {
        items.push_back(MakeButton("item" + std::to_string(i), {0, 0}, {50, 100}, content));
        items.back()->onClick.AddListener([&clicks] { ++clicks; });
    }
    // Runs the layout now, so that the rectangles below can be read before any frame has passed.
    eng::Canvas::ForceUpdateCanvases();
    // 20 + 5 x 100 + 4 x 10 + 20 = 580 high, from the viewport's top (y = 400).
    EXPECT_NEAR(contentRect->rect().height, 580.0f, 1e-3f);
    // The second item starts below the top padding (20), the first item (100) and one gap (10):
    // 400 - 130 = 270. Its width is 200 less 5 of padding on each side.
    const eng::Rect second = items[1]->rectTransform()->screenRect();
    EXPECT_NEAR(second.yMax(), 400.0f - 20 - 110, 1e-3f);
    EXPECT_NEAR(second.x, 105.0f, 1e-3f);
    EXPECT_NEAR(second.width, 190.0f, 1e-3f) << "stretched to the width inside the padding";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);

    // Item 4 lies below the viewport: the mask keeps it from being pressed.
    Tap({150, 60}, {150, 60});
    EXPECT_EQ(clicks, 0);

    // A tap on an item clicks it; a drag that starts on one scrolls instead.
    Tap({150, 250}, {150, 250});
    EXPECT_EQ(clicks, 1);
    // Starts at a value no normalized position takes, so a listener that was never called can't
    // pass for one that was.
    Vector2 changed{-1, -1};
    scroll->onValueChanged.AddListener([&](Vector2 v) { changed = v; });
    in().TouchBegin(0, {150, 250});
    Step();
    // The finger moves 40 px and then 100 px. All 140 count, out of the 580 - 300 = 280 the
    // content can travel, so the position falls from 1 to 0.5.
    in().TouchMove(0, {150, 290});
    Step();
    in().TouchMove(0, {150, 390});
    Step();
    in().TouchEnd(0, {150, 390});
    Step();
    EXPECT_EQ(clicks, 1) << "the drag cancelled the press";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 140.0f / 280.0f, 1e-4f);
    EXPECT_NEAR(changed.y, 0.5f, 1e-4f);

    // Dragging past the end stops there when clamped.
    Tap({150, 150}, {150, 700});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    // The wheel scrolls back up, 20 units a step.
    in().MoveMouse({150, 200});
    // Two steps of 20 are 40 units up from the bottom, and 0 is the bottom, hence 40 / 280. The
    // mouse was first put over the viewport.
    in().Scroll({0, 2});
    Step(2);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 40.0f / 280.0f, 1e-4f);
}
