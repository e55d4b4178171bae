/*
 * Copies a light's colour and relative brightness into the emission of its lamp's material.
 */
#include "content/vehicles/BrakeLightGlow.h"

#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void BrakeLightGlow::LateUpdate() {
    const eng::Light* source = light ? light.get() : GetComponent<eng::Light>();
    eng::MeshRenderer* renderer = GetComponent<eng::MeshRenderer>();
    // Written as a negated comparison so that NaN, like zero, stops here before the division.
    if (!source || !renderer || !(fullIntensity > 0.0f)) return;
    if (auto material = renderer->material()) {
        const float level = eng::Mathf::Clamp01(source->intensity / fullIntensity);
        material->emissionColor = source->color * level;
    }
}
