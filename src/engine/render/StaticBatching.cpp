/*
 * Merges the meshes of static objects below a root into fewer, larger meshes, to cut the number of
 * draws. A walk of the hierarchy gathers candidate renderers and a key for each of their draws;
 * renderers that would leave a draw alone in its group are withdrawn, and a writer then bakes each
 * remaining group into batch objects parented to the root. The source renderers are disabled at
 * the end, not destroyed. A renderer is merged with all its draws or not at all, because disabling
 * it stops all of them.
 */
#include "engine/render/StaticBatching.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

namespace {

// Past this a batch would need 32-bit indices; the next part starts a new one.
constexpr size_t kMaxBatchVertices = 65535;

// Draws may share a batch only when all five fields match, since one batch renderer has a single
// value for each. Materials compare by address, so two identical copies stay apart, and the order
// in which groups are processed can differ between runs.
struct GroupKey {
    const Material* material;
    int layer;
    int shadowMode;
    bool receiveShadows;
    int sortingOrder;
    bool operator<(const GroupKey& o) const {
        return std::tie(material, layer, shadowMode, receiveShadows, sortingOrder) <
               std::tie(o.material, o.layer, o.shadowMode, o.receiveShadows, o.sortingOrder);
    }
};

// One draw of a candidate renderer: which sub-mesh it draws with which slot.
struct Piece {
    // Index into the candidate list, which must not be reordered once pieces exist.
    size_t candidate;
    int subMesh;
};

// A renderer that may be merged. keys[d] and subMeshes[d] describe the same draw, so the two lists
// grow together. A withdrawn candidate stays in the list, keeping indices stable, and its renderer
// goes on drawing by itself.
struct Candidate {
    MeshRenderer* renderer;
    std::shared_ptr<Mesh> mesh;
    std::vector<GroupKey> keys;  // one per draw
    std::vector<int> subMeshes;  // one per draw
    bool withdrawn = false;
};

struct Group {
    std::shared_ptr<Material> material;
    std::vector<Piece> pieces;
};

// One Behaviour is enough to make an object count as moving, unless the caller's staticBehaviour
// predicate accepts it; without a predicate every Behaviour disqualifies. Components of other
// kinds don't matter.
bool IsStaticObject(const GameObject& go, const StaticBatching::Options& options) {
    for (size_t i = 0, n = go.componentCount(); i < n; ++i) {
        const Component* c = go.GetComponentAt(i);
        if (!c || !dynamic_cast<const Behaviour*>(c)) continue;
        if (options.staticBehaviour && options.staticBehaviour(*c)) continue;
        return false;
    }
    return true;
}

bool KeptSeparate(const GameObject& go, const StaticBatching::Options& options) {
    return std::find(options.keepSeparate.begin(), options.keepSeparate.end(), &go) != options.keepSeparate.end();
}

// Walks depth first and starts at the children, so renderers on the root itself are never merged.
// A renderer skipped for its own reasons does not stop the walk into its object's children.
void Collect(const Transform& parent, const StaticBatching::Options& options, std::vector<Candidate>& out) {
    for (int i = 0; i < parent.childCount(); ++i) {
        const Transform* child = parent.GetChild(i);
        GameObject* go = child ? child->gameObject() : nullptr;
        // A moving or toggled object carries its children with it, so its
        // whole subtree stays out.
        if (!go || !go->activeSelf() || KeptSeparate(*go, options) || !IsStaticObject(*go, options)) continue;
        for (MeshRenderer* r : go->GetComponents<MeshRenderer>()) {
            // Lightmapped renderers stay out because a batch carries neither a lightmap index nor
            // the UV scale and offset.
            if (!r->enabled() || r->lightmapIndex >= 0) continue;
            const auto* filter = go->GetComponent<MeshFilter>();
            std::shared_ptr<Mesh> mesh = filter ? filter->mesh() : nullptr;
            if (!mesh || mesh->triangleCount() == 0 || !mesh->IsValid()) continue;
            Candidate c{r, mesh, {}, {}};
            const auto& slots = r->sharedMaterials();
            const int subMeshes = mesh->subMeshCount();
            const int slotCount = static_cast<int>(slots.size());
            // The shorter of the two lists repeats its last entry. Two sub-meshes with three slots
            // give sub-meshes 0, 1, 1 with slots 0, 1, 2; three sub-meshes with one slot all use
            // slot 0.
            const int draws = std::max(subMeshes, slotCount);
            for (int d = 0; d < draws; ++d) {
                const int sm = std::min(d, subMeshes - 1);
                if (mesh->SubMeshTriangleCount(sm) == 0) continue;
                const Material* m = slotCount > 0 ? slots[static_cast<size_t>(std::min(d, slotCount - 1))].get() : nullptr;
                c.keys.push_back({m, go->layer(), static_cast<int>(r->shadowCastingMode), r->receiveShadows,
                                  r->sortingOrder});
                c.subMeshes.push_back(sm);
            }
            if (!c.keys.empty()) out.push_back(std::move(c));
        }
        Collect(*child, options, out);
    }
}

// Normals move by the cofactor matrix of the linear part (the inverse
// transpose up to scale), renormalised afterwards.
void NormalMatrix(const Matrix4x4& m, Vector3& c0, Vector3& c1, Vector3& c2, bool& mirrored) {
    // The matrix columns; their cross products give the cofactor columns without a division, so a
    // flattened object with determinant 0 causes no divide by zero. For a scale of (2, 1, 1) they
    // are (1, 0, 0), (0, 2, 0) and (0, 0, 2), which turns the normal direction (1, 1, 0) into (1,
    // 2, 0).
    const Vector3 a(m(0, 0), m(1, 0), m(2, 0)), b(m(0, 1), m(1, 1), m(2, 1)), c(m(0, 2), m(1, 2), m(2, 2));
    const float det = Vector3::Dot(a, Vector3::Cross(b, c));
    // The cofactor matrix is the inverse transpose times the determinant, so a mirroring matrix
    // would turn the normals inward without this sign.
    const float sign = det < 0.f ? -1.f : 1.f;
    c0 = Vector3::Cross(b, c) * sign;
    c1 = Vector3::Cross(c, a) * sign;
    c2 = Vector3::Cross(a, b) * sign;
    mirrored = det < 0.f;
}

// Writes one group's pieces into a growing mesh and turns it into a batch object when it is full
// or finished. The caller must call Flush after the last Add, or the open mesh is lost. The root
// and group are held by reference and must outlive the writer.
class BatchWriter {
public:
    BatchWriter(GameObject& root, const Group& group, const GroupKey& key) : root_(root), group_(group), key_(key) {}

    void Add(const Candidate& c, int subMesh) {
        const Mesh& src = *c.mesh;
        const SubMesh range = src.GetSubMesh(subMesh);
        // Only the vertices this sub-mesh uses, in first-use order.
        remap_.assign(src.vertices.size(), UINT32_MAX);
        // A first pass only counts distinct vertices, using 0 as a "seen" mark. The marks are
        // wiped afterwards because the writing pass reads any other value than UINT32_MAX as an
        // output index.
        size_t used = 0;
        for (uint32_t k = 0; k < range.indexCount; ++k) {
            if (remap_[src.triangles[range.indexStart + k]] == UINT32_MAX) {
                remap_[src.triangles[range.indexStart + k]] = 0;
                ++used;
            }
        }
        std::fill(remap_.begin(), remap_.end(), UINT32_MAX);
        // A piece is never split between batches: with 65000 vertices written and 600 to come,
        // 65600 exceeds the limit, so the open batch is closed first.
        if (mesh_ && mesh_->vertices.size() + used > kMaxBatchVertices) Flush();
        if (!mesh_) {
            const std::string label = group_.material ? group_.material->name : std::string("no material");
            mesh_ = std::make_shared<Mesh>("Static Batch (" + label + ")");
        }

        // Vertices are baked in the root's space, so the batch follows the root if it moves later.
        const Matrix4x4 toRoot = root_.transform()->worldToLocalMatrix() * c.renderer->transform()->localToWorldMatrix();
        Vector3 n0, n1, n2;
        bool mirrored = false;
        NormalMatrix(toRoot, n0, n1, n2, mirrored);
        const std::vector<Vector3>* normals = &src.normals;
        if (src.normals.size() != src.vertices.size()) {
            // The backends light a mesh without normals with smooth ones;
            // give the copy the same.
            Mesh smooth;
            // Uses the whole mesh, not just this sub-mesh, so normals along a border between
            // sub-meshes take both sides into account.
            smooth.vertices = src.vertices;
            smooth.triangles = src.triangles;
            smooth.RecalculateNormals();
            scratchNormals_ = std::move(smooth.normals);
            normals = &scratchNormals_;
        }
        const bool hasUvs = src.uvs.size() == src.vertices.size();
        const bool hasColors = src.colors.size() == src.vertices.size();
        Mesh& out = *mesh_;
        for (uint32_t k = 0; k < range.indexCount; k += 3) {
            uint32_t tri[3];
            for (int corner = 0; corner < 3; ++corner) {
                const uint32_t v = src.triangles[range.indexStart + k + static_cast<uint32_t>(corner)];
                if (remap_[v] == UINT32_MAX) {
                    remap_[v] = static_cast<uint32_t>(out.vertices.size());
                    out.vertices.push_back(toRoot.MultiplyPoint3x4(src.vertices[v]));
                    const Vector3& n = (*normals)[v];
                    out.normals.push_back((n0 * n.x + n1 * n.y + n2 * n.z).normalized());
                    // Filler keeps the arrays as long as the vertex list when only some pieces
                    // have UVs or colours.
                    out.uvs.push_back(hasUvs ? src.uvs[v] : Vector2::zero());
                    out.colors.push_back(hasColors ? src.colors[v] : Color::white());
                    anyColor_ = anyColor_ || hasColors;
                    anyUv_ = anyUv_ || hasUvs;
                }
                tri[corner] = remap_[v];
            }
            out.triangles.push_back(tri[0]);
            // Mirroring reverses the winding, so the last two corners swap to keep the triangle
            // facing the same way.
            out.triangles.push_back(mirrored ? tri[2] : tri[1]);
            out.triangles.push_back(mirrored ? tri[1] : tri[2]);
        }
    }

    // Turns the batch being written, if it has anything, into a batch object.
    void Flush() {
        if (mesh_ && !mesh_->triangles.empty()) {
            // No piece supplied real data, so the array holds only filler and is dropped.
            if (!anyColor_) mesh_->colors.clear();
            if (!anyUv_) mesh_->uvs.clear();
            mesh_->RecalculateBounds();
            GameObject* go = GameObject::Create(mesh_->name);
            go->SetLayer(key_.layer);
            // The vertices are already relative to the root, so the new object keeps its own local
            // transform instead of being adjusted to hold its world position.
            go->transform()->SetParent(root_.transform(), false);
            go->AddComponent<MeshFilter>(mesh_);
            auto* renderer = go->AddComponent<MeshRenderer>(group_.material);
            renderer->shadowCastingMode = static_cast<ShadowCastingMode>(key_.shadowMode);
            renderer->receiveShadows = key_.receiveShadows;
            renderer->sortingOrder = key_.sortingOrder;
            ++made_;
        }
        mesh_.reset();
        anyColor_ = anyUv_ = false;
    }

    int made() const { return made_; }

private:
    GameObject& root_;
    const Group& group_;
    GroupKey key_;
    std::shared_ptr<Mesh> mesh_;
    std::vector<uint32_t> remap_;
    std::vector<Vector3> scratchNormals_;
    bool anyColor_ = false, anyUv_ = false;
    int made_ = 0;
};

}  // namespace

StaticBatching::Result StaticBatching::Combine(GameObject* root) { return Combine(root, Options{}); }

StaticBatching::Result StaticBatching::Combine(GameObject* root, const Options& options) {
    Result result;
    if (!root || !root->transform()) return result;
    std::vector<Candidate> candidates;
    // Must finish before batches are made, as they become children of the root and the walk would
    // meet them.
    Collect(*root->transform(), options, candidates);

    // Withdraw every renderer that has a draw no other draw shares a group
    // with, until the groups left all hold two draws or more.
    std::map<GroupKey, int> counts;
    // Each withdrawal can leave another draw alone, hence the repeats. If A draws materials X and
    // Y and B draws X, A goes first because of Y, then B because X is down to one. Withdrawals are
    // never undone, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        counts.clear();
        for (const Candidate& c : candidates) {
            if (c.withdrawn) continue;
            // Counts draws, not renderers: one renderer whose two sub-meshes share a material
            // already makes a group of two.
            for (const GroupKey& k : c.keys) ++counts[k];
        }
        for (Candidate& c : candidates) {
            if (c.withdrawn) continue;
            const bool alone =
                std::any_of(c.keys.begin(), c.keys.end(), [&](const GroupKey& k) { return counts[k] < 2; });
            if (alone) {
                c.withdrawn = true;
                changed = true;
            }
        }
    }

    std::map<GroupKey, Group> groups;
    for (size_t i = 0; i < candidates.size(); ++i) {
        Candidate& c = candidates[i];
        if (c.withdrawn) continue;
        const auto& slots = c.renderer->sharedMaterials();
        for (size_t d = 0; d < c.keys.size(); ++d) {
            Group& g = groups[c.keys[d]];
            // The key has only a raw pointer, so the owning pointer is found among the renderer's
            // slots. Reading the shared slots makes no copies, which keeps the addresses equal to
            // those collected.
            if (!g.material && c.keys[d].material) {
                for (const auto& slot : slots) {
                    if (slot.get() == c.keys[d].material) g.material = slot;
                }
            }
            g.pieces.push_back({i, c.subMeshes[d]});
        }
    }
    for (const auto& [key, group] : groups) {
        BatchWriter writer(*root, group, key);
        for (const Piece& p : group.pieces) writer.Add(candidates[p.candidate], p.subMesh);
        writer.Flush();
        result.batches += writer.made();
    }
    for (Candidate& c : candidates) {
        if (c.withdrawn) continue;
        c.renderer->SetEnabled(false);
        ++result.mergedRenderers;
        // Counts draws of merged renderers only. Three renderers with the same two materials give
        // 6 here, against 2 batches if neither group is split.
        result.drawsBefore += static_cast<int>(c.keys.size());
    }
    return result;
}

}  // namespace eng
