/*
 * Sets the intensity of the light beside it from the beam switches of the car above it in the
 * hierarchy. Awake caches both references, and Update asks ShouldShine each frame and writes
 * either the default intensity or 0.
 */
#include "vehicle/Drivo_Light.h"

#include "engine/render/Light.h"
#include "vehicle/Drivo_CarControllerV3.h"

eng::Light* Drivo_Light::light() const {
    // An empty cache, as before Awake, leads to a fresh lookup that is not stored.
    if (auto* l = light_.get()) return l;
    return GetComponent<eng::Light>();
}

Drivo_CarControllerV3* Drivo_Light::carController() const {
    if (auto* c = carController_.get()) return c;
    return GetComponentInParent<Drivo_CarControllerV3>(true);
}

void Drivo_Light::Awake() {
    light_ = GetComponent<eng::Light>();
    carController_ = GetComponentInParent<Drivo_CarControllerV3>(true);
}

bool Drivo_Light::ShouldShine() const {
    const Drivo_CarControllerV3* car = carController();
    if (!car) return false;
    switch (lightType) {
        // High beams alone light both kinds of head light.
        case LightType::HeadLight: return car->lowBeamHeadLightsOn || car->highBeamHeadLightsOn;
        case LightType::HighBeamHeadLight: return car->highBeamHeadLightsOn;
        default: return false;
    }
}

void Drivo_Light::Update() {
    // Brake, reverse, indicator, park and external lights belong to a driving
    // model or to the scene; they are left as authored.
    if (lightType != LightType::HeadLight && lightType != LightType::HighBeamHeadLight) return;
    eng::Light* l = light();
    if (!l) return;
    l->intensity = ShouldShine() ? defaultIntensity : 0.0f;
}
