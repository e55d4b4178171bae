/*
 * Registers lights for their lifetime and tells whether one currently gives any light.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

namespace eng {

Light::Light() { detail::Lights().Add(this); }

Light::~Light() { detail::Lights().Remove(this); }

bool Light::isLit() const {
    // A negative or NaN intensity also counts as unlit.
    return !isDestroyed() && isActiveAndEnabled() && intensity > 0.f && cullingMask != 0;
}

}  // namespace eng
