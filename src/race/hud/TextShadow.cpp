/*
 * Draws a dark copy of a label behind it. Add builds the copy beside the label and calls Follow
 * once, so it matches from the start; later calls to Follow carry over text, style and visibility.
 * The rectangle is copied only in Add, so Follow does not track a label that moves or resizes.
 */
#include "race/hud/TextShadow.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

eng::Text* TextShadow::Add(eng::Text* label) {
    if (!label) return nullptr;
    eng::GameObject* owner = label->gameObject();
    eng::Transform* parent = owner->transform()->parent();
    auto* rect = owner->GetComponent<eng::RectTransform>();
    if (!parent || !rect) return nullptr;
    eng::GameObject* go = eng::CreateRectObject(owner->name() + "Shadow", parent);
    // Taking the label's own index pushes the label one place later, and later siblings draw on
    // top.
    go->transform()->SetSiblingIndex(owner->transform()->GetSiblingIndex());
    auto* shadowRect = go->GetComponent<eng::RectTransform>();
    shadowRect->SetAnchorMin(rect->anchorMin());
    shadowRect->SetAnchorMax(rect->anchorMax());
    shadowRect->SetPivot(rect->pivot());
    shadowRect->SetSizeDelta(rect->sizeDelta());
    shadowRect->SetAnchoredPosition(rect->anchoredPosition() + eng::Vector2{Offset, -Offset});
    auto* text = go->AddComponent<eng::Text>();
    text->SetColor(eng::Color{0.f, 0.f, 0.f, 0.8f});
    text->SetRaycastTarget(false);
    auto* shadow = go->AddComponent<TextShadow>();
    shadow->source = label;
    shadow->Follow();
    return text;
}

void TextShadow::Follow() {
    eng::Text* own = GetComponent<eng::Text>();
    const eng::Text* label = source.get();
    if (!own) return;
    const bool shown = label && label->isActiveAndEnabled();
    // Comes before the return for a missing label, so a shadow whose label has gone is switched
    // off.
    if (own->enabled() != shown) own->SetEnabled(shown);
    if (!label) return;
    if (own->text() != label->text()) own->SetText(label->text());
    own->SetFontSize(label->fontSize());
    own->SetFontStyle(label->fontStyle());
    own->SetAlignment(label->alignment());
}
