/*
 * Chooses a light's render mode from the quality level, once on enabling and again at each level
 * change.
 */
#include "content/vehicles/LightDetailByQuality.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"

void LightDetailByQuality::Apply() {
    eng::Light* l = light.get();
    if (!l) l = GetComponent<eng::Light>();
    if (!l) return;
    l->renderMode = eng::QualitySettings::GetQualityLevel() >= pixelFromLevel ? eng::LightRenderMode::ForcePixel
                                                                               : eng::LightRenderMode::Auto;
}

void LightDetailByQuality::OnEnable() {
    // Applied at once, because the subscription only reports later changes.
    Apply();
    levelChanged_ = eng::QualitySettings::activeQualityLevelChanged.Subscribe([this](int) { Apply(); });
}

// The callback captures this object, so it must not outlive the enabled state.
void LightDetailByQuality::OnDisable() { levelChanged_.Reset(); }
