/*
 * Turns placed, tinted shapes into single meshes and hangs them, with their colliders, on a road
 * piece. A batch gathers copies of shapes through Add, to which both box methods lead, and Finish
 * hands the merged mesh to AddDrawnPart for drawing. A box collider is added separately, to the
 * object AddDrawnPart returns. Static batching runs last, once a piece has its parts and
 * colliders.
 */
#include "content/world/RoadMeshKit.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatching.h"

namespace world_content {

// The mesh copies the name before name_ takes it by move. This relies on mesh_ being declared
// before name_ in the class, since members initialise in declaration order.
MeshBatch::MeshBatch(std::string name) : mesh_(std::make_shared<eng::Mesh>(name)), name_(std::move(name)) {}

void MeshBatch::Add(const eng::Mesh& shape, const eng::Vector3& offset, const eng::Quaternion& rotation,
                    const eng::Vector3& scale, const eng::Color& tint) {
    eng::Mesh& m = *mesh_;
    // Read before any vertex is appended: with 24 vertices already in the batch, the shape's index
    // 3 becomes 27.
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    // A scale of (2, 0.5, 1) gives (0.5, 2, 1). A zero axis gives 0 instead of a division by zero,
    // so a flattened shape keeps finite normals.
    const eng::Vector3 inverseScale{scale.x != 0.f ? 1.f / scale.x : 0.f, scale.y != 0.f ? 1.f / scale.y : 0.f,
                                    scale.z != 0.f ? 1.f / scale.z : 0.f};
    // Missing or mismatched normals and uvs get fallbacks below, so the batch's four vertex arrays
    // stay equally long.
    const bool hasNormals = shape.normals.size() == shape.vertices.size();
    const bool hasUvs = shape.uvs.size() == shape.vertices.size();
    for (size_t i = 0; i < shape.vertices.size(); ++i) {
        m.vertices.push_back(rotation * eng::Vector3::Scale(shape.vertices[i], scale) + offset);
        // Normals follow the inverse-transpose of the scale so that
        // flattened shapes stay lit correctly.
        const eng::Vector3 n = hasNormals ? shape.normals[i] : eng::Vector3::up();
        m.normals.push_back((rotation * eng::Vector3::Scale(n, inverseScale)).normalized());
        m.uvs.push_back(hasUvs ? shape.uvs[i] : eng::Vector2::zero());
        m.colors.push_back(tint);
    }
    // A mirroring scale (an odd number of negative axes) would turn faces
    // inside out; keep the winding facing outwards.
    const bool flip = (scale.x < 0.f) != ((scale.y < 0.f) != (scale.z < 0.f));
    for (size_t i = 0; i + 2 < shape.triangles.size(); i += 3) {
        const uint32_t a = shape.triangles[i] + base;
        const uint32_t b = shape.triangles[i + 1] + base;
        const uint32_t c = shape.triangles[i + 2] + base;
        m.triangles.push_back(a);
        // Scale (-1, 1, 1) sets flip and stores a, c, b; (-1, -1, 1) has two mirrors that cancel
        // out and keeps a, b, c.
        m.triangles.push_back(flip ? c : b);
        m.triangles.push_back(flip ? b : c);
    }
}

void MeshBatch::AddBox(const eng::Vector3& centre, const eng::Vector3& size, const eng::Color& tint) {
    // Built on the first call and shared by all batches, which only read it; scaling a unit box by
    // size gives the full size.
    static const std::shared_ptr<eng::Mesh> unit = eng::MeshBuilder::Box(eng::Vector3::one());
    Add(*unit, centre, eng::Quaternion::identity(), {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)},
        tint);
}

void MeshBatch::AddGridBox(const eng::Vector3& centre, const eng::Vector3& size, float cellSize,
                           const eng::Color& tint) {
    // Built at its real size, because scaling a split unit box would stretch its cells along with
    // it.
    Add(*eng::MeshBuilder::Box(size, cellSize), centre, eng::Quaternion::identity(), eng::Vector3::one(), tint);
}

bool MeshBatch::empty() const { return mesh_->vertices.empty(); }

std::shared_ptr<eng::Mesh> MeshBatch::Finish() {
    // The move leaves mesh_ null, and Add and empty() dereference it, so a fresh mesh under the
    // kept name must replace it before returning.
    std::shared_ptr<eng::Mesh> done = std::move(mesh_);
    done->RecalculateBounds();
    mesh_ = std::make_shared<eng::Mesh>(name_);
    return done;
}

std::shared_ptr<eng::Mesh> TintedBox(const eng::Vector3& size, const eng::Color& tint, float cellSize) {
    MeshBatch box("Box");
    // Zero or a negative cellSize means whole, unsplit faces.
    if (cellSize > 0.f) {
        box.AddGridBox(eng::Vector3::zero(), size, cellSize, tint);
    } else {
        box.AddBox(eng::Vector3::zero(), size, tint);
    }
    return box.Finish();
}

std::shared_ptr<eng::Material> MakeMaterial(const std::string& name, const eng::Color& color,
                                            const eng::Color& emission) {
    auto m = std::make_shared<eng::Material>("Standard", name);
    m->color = color;
    m->emissionColor = emission;
    // One channel above zero is enough to switch the keyword on; the default black leaves it off.
    if (emission.r > 0.f || emission.g > 0.f || emission.b > 0.f) m->EnableKeyword("_EMISSION");
    return m;
}

eng::GameObject* AddDrawnPart(eng::Transform* parent, const std::string& name, std::shared_ptr<eng::Mesh> mesh,
                              std::shared_ptr<eng::Material> material, int layer,
                              const eng::Vector3& localPosition) {
    auto* go = eng::GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(localPosition);
    go->AddComponent<eng::MeshFilter>(std::move(mesh));
    go->AddComponent<eng::MeshRenderer>(std::move(material));
    return go;
}

eng::BoxCollider* AddBox(eng::GameObject* owner, const eng::Vector3& size, const eng::Vector3& center,
                         bool isTrigger) {
    auto* box = owner->AddComponent<eng::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetIsTrigger(isTrigger);
    return box;
}

int BatchStaticParts(eng::GameObject* piece, std::vector<const eng::GameObject*> keepSeparate) {
    eng::StaticBatching::Options options;
    // The road scenery passes its lamp glow here, whose renderer the first lamp's light box refers
    // to.
    options.keepSeparate = std::move(keepSeparate);
    // Colliders neither move nor redraw their object.
    options.staticBehaviour = [](const eng::Component& c) { return dynamic_cast<const eng::Collider*>(&c) != nullptr; };
    return eng::StaticBatching::Combine(piece, options).batches;
}

}  // namespace world_content
