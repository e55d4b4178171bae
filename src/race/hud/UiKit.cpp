/*
 * Builds widgets in layers: Rect and Fill make the bare objects, Picture, Backdrop and Label put
 * one graphic on them, and the button, slider and toggle makers combine those and wire the parts
 * into the control component. The control sits on the outermost object, which carries the caller's
 * name, while inner parts get fixed names. Nothing is remembered here; the parent passed in is
 * what ties a new object to the screen.
 */
#include "race/hud/UiKit.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace UiKit {

eng::GameObject* Rect(std::string name, eng::Transform* parent, const Place& at) {
    eng::GameObject* go = eng::CreateRectObject(std::move(name), parent);
    auto* rt = go->GetComponent<eng::RectTransform>();
    // With both anchors at one point, the size delta is the plain size, whatever the parent
    // measures. As the pivot is that point too, Right with a position of {-20, 0} leaves a 20-unit
    // gap at the parent's right edge.
    rt->SetAnchors(at.anchor, at.anchor);
    rt->SetPivot(at.anchor);
    rt->SetSizeDelta(at.size);
    rt->SetAnchoredPosition(at.position);
    return go;
}

eng::GameObject* Fill(std::string name, eng::Transform* parent) {
    eng::GameObject* go = eng::CreateRectObject(std::move(name), parent);
    go->GetComponent<eng::RectTransform>()->Stretch();
    return go;
}

eng::Image* Picture(std::string name, eng::Transform* parent, const Place& at, eng::Color color,
                    std::string sprite) {
    auto* image = Rect(std::move(name), parent, at)->AddComponent<eng::Image>();
    image->SetColor(color);
    image->SetSprite(std::move(sprite));
    return image;
}

eng::Image* Backdrop(std::string name, eng::Transform* parent, eng::Color color, bool blocksPointers,
                     std::string sprite) {
    auto* image = Fill(std::move(name), parent)->AddComponent<eng::Image>();
    image->SetColor(color);
    image->SetSprite(std::move(sprite));
    image->SetRaycastTarget(blocksPointers);
    return image;
}

eng::Text* Label(std::string name, eng::Transform* parent, const Place& at, std::string text,
                 int fontSize, eng::TextAnchor align, eng::Color color) {
    auto* label = Rect(std::move(name), parent, at)->AddComponent<eng::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    label->SetAlignment(align);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    return label;
}

eng::Button* MakeButton(std::string name, eng::Transform* parent, const Place& at,
                        std::string caption, eng::Color color, int fontSize) {
    eng::Image* face = Picture(std::move(name), parent, at, color);
    auto* button = face->gameObject()->AddComponent<eng::Button>();
    button->SetTargetGraphic(face);
    // The caption box covers the whole face, so centred text is centred on the button. Every
    // button's caption has this same name, so look for it from the button itself: FindDeep from a
    // screen's root stops at the first "Label" it meets.
    eng::Text* text = Label("Label", face->transform(), Place{Centre, {}, at.size}, std::move(caption), fontSize);
    text->SetFontStyle(eng::FontStyle::Bold);
    return button;
}

eng::Slider* MakeSlider(std::string name, eng::Transform* parent, const Place& at, bool interactive,
                        eng::Color fill) {
    eng::GameObject* go = Rect(std::move(name), parent, at);
    // The parts are made in drawing order: track, fill, then the handle on top. The track takes
    // pointer hits only on an interactive slider; the fill bar takes none on either kind.
    Backdrop("Background", go->transform(), Palette::Track, interactive);
    eng::GameObject* area = Fill("Fill Area", go->transform());
    eng::Image* bar = Backdrop("Fill", area->transform(), fill, false);

    auto* slider = go->AddComponent<eng::Slider>();
    slider->SetFillRect(bar->rectTransform());
    if (interactive) {
        eng::GameObject* slide = Fill("Handle Slide Area", go->transform());
        // The knob is made as a square of 1.4 times the slider's height: 56 units for a 40-unit
        // slider.
        eng::Image* knob = Picture("Handle", slide->transform(), Place{Left, {}, {at.size.y * 1.4f, at.size.y * 1.4f}},
                                   Palette::Text);
        slider->SetHandleRect(knob->rectTransform());
        slider->SetTargetGraphic(knob);
    } else {
        // A gauge: shown, never dragged, and no colour tint from the
        // selection state.
        slider->SetInteractable(false);
        slider->SetTransition(eng::Selectable::Transition::None);
        eng::Selectable::Navigation none;
        none.mode = eng::Selectable::Navigation::Mode::None;
        slider->SetNavigation(none);
    }
    return slider;
}

eng::Toggle* MakeToggle(std::string name, eng::Transform* parent, const Place& at, std::string caption) {
    eng::GameObject* go = Rect(std::move(name), parent, at);
    // The box is a square as high as the toggle, and the caption gets what is left after a 20-unit
    // gap. At 400 x 60 the box is 60, the checkmark 36, and the caption starts at 80 and is 320
    // wide. The toggle must be wider than its height plus 20, or no width remains for the caption.
    const float box = at.size.y;
    eng::Image* background = Picture("Background", go->transform(), Place{Left, {}, {box, box}}, Palette::Track);
    eng::Image* check = Picture("Checkmark", background->transform(), Place{Centre, {}, {box * 0.6f, box * 0.6f}},
                                Palette::Accent);
    check->SetRaycastTarget(false);
    Label("Label", go->transform(), Place{Left, {box + 20.f, 0.f}, {at.size.x - box - 20.f, box}}, std::move(caption),
          36, eng::TextAnchor::MiddleLeft);
    auto* toggle = go->AddComponent<eng::Toggle>();
    toggle->SetTargetGraphic(background);
    toggle->SetGraphic(check);
    // Starts switched off without telling listeners. This comes after SetGraphic so that the
    // toggle already knows its checkmark when the state is set.
    toggle->SetIsOnWithoutNotify(false);
    return toggle;
}

// Tests an object before its children and finishes one child's whole branch before the next. With
// duplicate names the earlier branch wins, even if a later one holds the name closer to the root.
eng::GameObject* FindDeep(eng::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    eng::Transform* t = root->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        if (eng::GameObject* found = FindDeep(t->GetChild(i)->gameObject(), name)) return found;
    }
    return nullptr;
}

}  // namespace UiKit
