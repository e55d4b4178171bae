// Small tools for building the road pieces and their scenery from
// procedural shapes: a batch that merges many placed shapes into one mesh
// (one draw call per material instead of one per shape), helpers that add a
// drawn part or a box collider to an object, and the static batching of a
// finished piece.
//
// Shapes are placed with a rotation, a per-axis scale and an offset, and
// tinted through their vertex colours (the material colour multiplies
// them), so one material can serve many differently coloured parts: the
// pieces draw their plain surfaces with one white material per layer and
// give each part its colour in its vertices, which lets the static batching
// merge them.
#pragma once

#include <memory>
#include <string>
#include <vector>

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
    // The same box with its faces split into cells at most cellSize on a
    // side (see eng::MeshBuilder::Box), for long surfaces lit per vertex.
    void AddGridBox(const eng::Vector3& centre, const eng::Vector3& size, float cellSize,
                    const eng::Color& tint = eng::Color::white());

    bool empty() const;
    // The merged mesh with its bounds calculated (the batch starts over).
    std::shared_ptr<eng::Mesh> Finish();

private:
    std::shared_ptr<eng::Mesh> mesh_;
    std::string name_;
};

// A box of the given full size centred on its origin, every vertex tinted;
// with a positive cellSize its faces are split into cells that size.
std::shared_ptr<eng::Mesh> TintedBox(const eng::Vector3& size, const eng::Color& tint, float cellSize = 0.f);

// Cell sizes of the road's long surfaces. Street lamps are lit per vertex
// at the lowest quality level; on cells this size their pools still read
// as pools on the asphalt and the pavement, and the world bend stays smooth.
// Everything that lies on the asphalt (lines, barriers) is split the same
// way, or the bend would lift the asphalt over it. On the software
// rasteriser 2 m cells cost 4-5 ms a frame more than 4 m ones (some 15k
// triangles) for no pool anyone would tell apart at speed.
inline constexpr float kRoadCell = 4.f;
// The wide ground and grass beside the road, mostly hidden or far away.
inline constexpr float kGroundCell = 8.f;

std::shared_ptr<eng::Material> MakeMaterial(const std::string& name, const eng::Color& color,
                                            const eng::Color& emission = eng::Color::black());

// A child object of parent at localPosition drawing mesh with material, on
// the given layer.
eng::GameObject* AddDrawnPart(eng::Transform* parent, const std::string& name,
                              std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material,
                              int layer, const eng::Vector3& localPosition = eng::Vector3::zero());

eng::BoxCollider* AddBox(eng::GameObject* owner, const eng::Vector3& size,
                         const eng::Vector3& center = eng::Vector3::zero(), bool isTrigger = false);

// Merges the static parts of a finished road piece (see
// eng::StaticBatching): its colliders do not keep a part from being merged;
// parts with other behaviours (lamps) and the objects in keepSeparate stay
// as they are. Returns the number of batches made.
int BatchStaticParts(eng::GameObject* piece, std::vector<const eng::GameObject*> keepSeparate = {});

}  // namespace world_content
