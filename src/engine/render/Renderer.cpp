/*
 * Holds a renderer's material slots and decides when a shared material is replaced by a private
 * copy. Two parallel lists carry the state, the materials and a flag per slot saying the copy was
 * made; each setter changes both together, and the instancing reads go through InstanceSlot, which
 * relies on their equal length. Renderers also enter and leave the global registry here, and local
 * boxes are turned into world boxes.
 */
#include "engine/render/Renderer.h"

#include <cmath>
#include <string>

#include "engine/platform/Log.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

Renderer::Renderer() { detail::Renderers().Add(this); }

Renderer::~Renderer() { detail::Renderers().Remove(this); }

std::shared_ptr<Material> Renderer::InstanceSlot(size_t index) {
    // An empty slot is not flagged, so a material put there later is still copied on its first
    // instancing read.
    if (index >= materials_.size() || !materials_[index]) return nullptr;
    if (!instanced_[index]) {
        materials_[index] = Material::Instantiate(*materials_[index]);
        instanced_[index] = true;
    }
    return materials_[index];
}

std::shared_ptr<Material> Renderer::material() { return InstanceSlot(0); }

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) InstanceSlot(i);
    return materials_;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        instanced_.push_back(false);
    } else {
        // Only slot 0 changes; the other slots keep their materials and flags.
        materials_[0] = std::move(m);
        instanced_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials_ = std::move(list);
    instanced_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::GetMaterial(int index) {
    if (index < 0 || index >= static_cast<int>(materials_.size())) {
        // Only a bad index is logged; an empty slot within range returns nullptr silently.
        Debug::LogWarning("Renderer " + name() + " has no material slot " + std::to_string(index));
        return nullptr;
    }
    return InstanceSlot(static_cast<size_t>(index));
}

void Renderer::SetMaterialAt(int index, std::shared_ptr<Material> m) {
    if (index < 0) {
        Debug::LogWarning("Renderer " + name() + ": negative material slot " + std::to_string(index));
        return;
    }
    const size_t i = static_cast<size_t>(index);
    if (i >= materials_.size()) {
        // Slots skipped over stay empty: index 3 on a one-slot renderer leaves slots 1 and 2 null.
        materials_.resize(i + 1);
        instanced_.resize(i + 1, false);
    }
    materials_[i] = std::move(m);
    instanced_[i] = false;
}

Bounds Renderer::TransformBounds(const Bounds& local, const Matrix4x4& m) {
    // Centre moved by the matrix; each world half-extent is the sum of the
    // local half-extents weighted by the absolute matrix entries.
    Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3& e = local.extents;
    // Without the absolute values, entries of opposite sign would cancel and shrink the box. A
    // quarter turn about z takes extents (1, 2, 3) to (2, 1, 3).
    Vector3 ext(std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z,
                std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z,
                std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z);
    return Bounds(c, ext * 2.f);
}

}  // namespace eng
