// The base of everything that draws geometry for an object: mesh renderers
// and trail renderers. It carries the material slots, the enabled switch,
// shadow flags, baked-lighting assignment and the world-space bounds used
// for culling.
//
// material()/materials() instance on first read: the first read of a slot
// through them replaces that slot's shared material with a copy owned by
// this renderer, so tinting one car never tints the others; later reads
// return the same copy. sharedMaterial()/sharedMaterials()
// never copy. Assigning a material (either way) puts that very material in
// the slot; a later material() read copies it again.
//
// Particle systems draw themselves and are not Renderers, so a search for
// renderers never meets them.
//
// A renderer draws when it is enabled, its object is active in the
// hierarchy, the camera's culling mask has the object's layer and its bounds
// are inside the camera's frustum (see RenderModule.h).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/render/Material.h"

namespace eng {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Component {
public:
    ~Renderer() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }

    // --- materials -----------------------------------------------------------
    // Slot 0, instanced for this renderer on first read (nullptr without
    // slots or when slot 0 is empty).
    std::shared_ptr<Material> material();
    // Puts m in slot 0 (adding the slot when there is none).
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    // Every slot, each instanced on first read.
    const std::vector<std::shared_ptr<Material>>& materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> list) { SetSharedMaterials(std::move(list)); }

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    int materialCount() const { return static_cast<int>(materials_.size()); }
    // Slot `index` instanced like material(); nullptr (logged) when out of
    // range. For code that paints one slot of a multi-material body.
    std::shared_ptr<Material> GetMaterial(int index);
    // Puts m in slot index, growing the list when needed.
    void SetMaterialAt(int index, std::shared_ptr<Material> m);

    // --- shadows and baked lighting -------------------------------------------
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    bool castShadows() const { return shadowCastingMode != ShadowCastingMode::Off; }
    void SetCastShadows(bool value) {
        shadowCastingMode = value ? ShadowCastingMode::On : ShadowCastingMode::Off;
    }
    // -1 = no lightmap.
    int lightmapIndex = -1;
    // Scale (x, y) and offset (z, w) of the lightmap UVs.
    Vector4 lightmapScaleOffset{1.f, 1.f, 0.f, 0.f};
    // Order among renderers of the same queue (higher draws later).
    int sortingOrder = 0;

    // --- placement ---------------------------------------------------------------
    // World-space box around what this renderer draws; a zero box at the
    // object's position when it draws nothing.
    virtual Bounds bounds() const = 0;
    // True when some camera drew it in the last frame the render module ran.
    bool isVisible() const { return visible_; }

    // The box around a local box moved by a matrix.
    static Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld);

protected:
    Renderer();

private:
    friend class RenderModule;

    std::shared_ptr<Material> InstanceSlot(size_t index);

    std::vector<std::shared_ptr<Material>> materials_;
    // Per slot: the material there is this renderer's own copy.
    std::vector<bool> instanced_;
    bool enabled_ = true;
    bool visible_ = false;
};

}  // namespace eng
