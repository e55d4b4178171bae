// Small tools for building the road pieces and their scenery from
// procedural shapes: a batch that merges many placed shapes into one mesh
// (one draw call per material instead of one per shape), and helpers that
// add a drawn part or a box collider to an object.
//
// Shapes are placed with a rotation, a per-axis scale and an offset, and
// tinted through their vertex colours (the material colour multiplies
// them), so one material can serve many differently coloured parts.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {
class BoxCollider;
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class Transform;
}  // namespace eng

namespace world_content {

class MeshBatch {
public:
    explicit MeshBatch(std::string name);

    // Appends shape scaled per axis, then rotated, then moved by offset,
    // with every vertex colour set to tint.
    void Add(const eng::Mesh& shape, const eng::Vector3& offset,
             const eng::Quaternion& rotation = eng::Quaternion::identity(),
             const eng::Vector3& scale = eng::Vector3::one(), const eng::Color& tint = eng::Color::white());
    // An axis-aligned box of the given full size centred at centre.
    void AddBox(const eng::Vector3& centre, const eng::Vector3& size,
                const eng::Color& tint = eng::Color::white());

    bool empty() const;
    // The merged mesh with its bounds calculated (the batch starts over).
    std::shared_ptr<eng::Mesh> Finish();

private:
    std::shared_ptr<eng::Mesh> mesh_;
    std::string name_;
};

std::shared_ptr<eng::Material> MakeMaterial(const std::string& name, const eng::Color& color,
                                            const eng::Color& emission = eng::Color::black());

// A child object of parent at localPosition drawing mesh with material, on
// the given layer.
eng::GameObject* AddDrawnPart(eng::Transform* parent, const std::string& name,
                              std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material,
                              int layer, const eng::Vector3& localPosition = eng::Vector3::zero());

eng::BoxCollider* AddBox(eng::GameObject* owner, const eng::Vector3& size,
                         const eng::Vector3& center = eng::Vector3::zero(), bool isTrigger = false);

}  // namespace world_content
