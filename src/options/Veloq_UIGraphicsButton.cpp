/*
 * Ties a button to one engine quality level. Start saves the button's own colour before Update
 * first paints it; Update then compares levels each frame, so a change made elsewhere shows
 * without an event.
 */
#include "options/Veloq_UIGraphicsButton.h"

#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "options/OptionSteps.h"

void Veloq_UIGraphicsButton::Start() {
    if (!button) button = GetComponent<eng::Button>();
    if (eng::Button* b = button.get()) {
        if (eng::Graphic* face = b->targetGraphic()) defaultColor = face->color();
        b->onClick.AddListener(this, [this] { OnClick(); });
    }
}

void Veloq_UIGraphicsButton::OnClick() {
    const int level = static_cast<int>(_graphicsLevel);
    if (level < 0 || level > 2) return;
    VeloqOptions::ChooseQuality(level);
    VeloqOptions::RaiseOptionsChanged();
}

void Veloq_UIGraphicsButton::Update() {
    eng::Button* b = button.get();
    eng::Graphic* face = b ? b->targetGraphic() : nullptr;
    if (!face) return;
    face->SetColor(defaultColor);
    // At engine level 3 no button matches, and each keeps its own colour.
    if (eng::QualitySettings::GetQualityLevel() == static_cast<int>(_graphicsLevel)) face->SetColor(HighlightColor);
}
