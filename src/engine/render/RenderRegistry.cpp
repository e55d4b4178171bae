#include "engine/render/RenderRegistry.h"

namespace eng::detail {

// Never freed: scenes may be torn down during static destruction, after a
// function-local list would already be gone, and their components still
// unregister themselves.
RenderList<Camera>& Cameras() {
    static auto* list = new RenderList<Camera>();
    return *list;
}
RenderList<Light>& Lights() {
    static auto* list = new RenderList<Light>();
    return *list;
}
RenderList<Renderer>& Renderers() {
    static auto* list = new RenderList<Renderer>();
    return *list;
}
RenderList<MeshRenderer>& MeshRenderers() {
    static auto* list = new RenderList<MeshRenderer>();
    return *list;
}
RenderList<TrailRenderer>& TrailRenderers() {
    static auto* list = new RenderList<TrailRenderer>();
    return *list;
}
RenderList<ParticleSystem>& ParticleSystems() {
    static auto* list = new RenderList<ParticleSystem>();
    return *list;
}

}  // namespace eng::detail
