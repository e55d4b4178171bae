#include "content/vehicles/BrakeLightGlow.h"

#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

void BrakeLightGlow::LateUpdate() {
    const eng::Light* light = GetComponent<eng::Light>();
    eng::MeshRenderer* renderer = GetComponent<eng::MeshRenderer>();
    if (!light || !renderer || !(fullIntensity > 0.0f)) return;
    if (auto material = renderer->material()) {
        const float level = eng::Mathf::Clamp01(light->intensity / fullIntensity);
        material->emissionColor = light->color * level;
    }
}
