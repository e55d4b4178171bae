#include "world/Veloq_LightBox.h"

#include <memory>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void Veloq_LightBox::Awake() { FindDefaults(); }

void Veloq_LightBox::Update() { Refresh(); }

void Veloq_LightBox::FindDefaults() {
    if (!sourceLight) sourceLight = GetComponent<eng::Light>();
    if (!glowRenderer) glowRenderer = GetComponentInChildren<eng::MeshRenderer>(true);
}

void Veloq_LightBox::Refresh() {
    // The defaults are looked up again while missing: code that adds the
    // light or the mesh after this component still gets its glow.
    if (!sourceLight || !glowRenderer) FindDefaults();
    eng::Light* light = sourceLight.get();
    eng::MeshRenderer* renderer = glowRenderer.get();
    if (!light || !renderer) return;
    const std::shared_ptr<eng::Material> material = renderer->material();
    if (!material) return;
    const eng::Color glow = light->color * light->intensity;
    material->SetColor("_BaseColor", glow);
    material->SetColor("_EmissionColor", glow);
}
