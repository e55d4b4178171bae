// Makes a mesh glow in the colour and brightness of a light: each frame the
// renderer's own material gets the light's colour x intensity (all four
// channels) as its base and emission colour, so a lamp head, a sign or a
// brake-light lens shows what its light is doing.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Light;
class MeshRenderer;
}  // namespace eng

class Veloq_LightBox : public eng::Behaviour {
public:
    // Default: the light on the same object.
    eng::Ref<eng::Light> sourceLight;
    // Default: the first mesh renderer on the object or its descendants.
    eng::Ref<eng::MeshRenderer> glowRenderer;

    // Copies the light's colour onto the material now (what Update does).
    void Refresh();

protected:
    void Awake() override;
    void Update() override;

private:
    void FindDefaults();
};
