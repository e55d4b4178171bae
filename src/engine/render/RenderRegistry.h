// The live render components, kept in creation order so the render module
// and Camera::main() need not walk the whole scene every frame. Not a public
// header. Components register in their constructor and leave in their
// destructor, so an entry may belong to an object that is not yet attached,
// dormant, inactive or being destroyed: users check that themselves.
#pragma once

#include <algorithm>
#include <vector>

namespace eng {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class TrailRenderer;

namespace detail {

template <typename T>
struct RenderList {
    std::vector<T*> items;
    void Add(T* item) { items.push_back(item); }
    void Remove(T* item) {
        auto it = std::find(items.begin(), items.end(), item);
        if (it != items.end()) items.erase(it);
    }
};

RenderList<Camera>& Cameras();
RenderList<Light>& Lights();
RenderList<Renderer>& Renderers();
// The same renderers again by kind, so that the per-frame passes need no
// type tests.
RenderList<MeshRenderer>& MeshRenderers();
RenderList<TrailRenderer>& TrailRenderers();
RenderList<ParticleSystem>& ParticleSystems();

}  // namespace detail
}  // namespace eng
