// GPU copies of meshes: one vertex array per mesh, uploaded when the mesh is
// first drawn and again whenever its revision (or its array sizes, for code
// that forgot MarkModified) changes.
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render_gl/GlRendererState.h"

namespace eng::gl {

namespace {

// Interleaved: position 3 floats, normal 3 floats, uv 2 floats, colour 4 bytes.
constexpr GLsizei kStride = 36;

// Maps 0..1 to 0..255 with rounding, so 0.5 gives 127.5 and is stored as 128. The negated test
// also sends NaN to 0; a plain v <= 0 test would let it through to the cast.
uint8_t ColorByte(float v) {
    if (!(v > 0.f)) return 0;
    if (v >= 1.f) return 255;
    return static_cast<uint8_t>(std::lround(v * 255.f));
}

// Frames a copy may sit unused before it is freed (a pooled object that is
// hidden for a while just uploads again).
constexpr uint64_t kUnusedFrames = 600;

constexpr uint64_t kHashSeed = 1469598103934665603ull;

// FNV-1a over the bytes, continuing from `hash`.
uint64_t HashBytes(uint64_t hash, const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

// Release empties both maps, so if it already ran this finds nothing left to delete.
MeshCache::~MeshCache() { Release(); }

// Deletes GL objects, so the context that made them must be current. Free drops one user per mesh,
// and a shared set goes when its last mesh is visited.
void MeshCache::Release() {
    for (auto& [mesh, gpu] : meshes_) Free(gpu);
    meshes_.clear();
    shared_.clear();
}

// Gives up this mesh's share of a buffer set and deletes the GL objects only when no other mesh
// uses them. A copy that holds no buffers is left alone, so a second call does nothing.
void MeshCache::Free(GpuMesh& gpu) {
    if (!gpu.vao) return;
    const auto range = shared_.equal_range(gpu.contentHash);
    for (auto it = range.first; it != range.second; ++it) {
        Shared& set = it->second;
        // Different contents can hash alike and sit under the same key, so the vertex array name
        // picks out the right set.
        if (set.vao != gpu.vao) continue;
        if (--set.users <= 0) {
            glDeleteVertexArrays(1, &set.vao);
            glDeleteBuffers(1, &set.vbo);
            glDeleteBuffers(1, &set.ibo);
            // Erasing ends the life of both `it` and `set`, so the loop has to stop here.
            shared_.erase(it);
        }
        break;
    }
    gpu.vao = gpu.vbo = gpu.ibo = 0;
}

// Counts distinct contents, not meshes: three meshes with identical bytes add one.
size_t MeshCache::bufferSetCount() const { return shared_.size(); }

// Returns the GPU copy to draw, uploading it first if needed, or null when there is no mesh or it
// can't be drawn. The pointer refers to the cache's own entry and must not be kept past a Sweep or
// Release.
const GpuMesh* MeshCache::Get(const VisibleMesh& vm, uint64_t frame) {
    const Mesh* mesh = vm.mesh;
    if (!mesh) return nullptr;
    auto it = meshes_.find(mesh);
    bool fresh = it == meshes_.end();
    if (fresh) it = meshes_.emplace(mesh, GpuMesh{}).first;
    GpuMesh& gpu = it->second;
    // Entries are keyed by address, and a new mesh can be allocated where a dead one was. An
    // expired owner exposes that case even if the revision and sizes happen to match.
    const bool stale = fresh || (gpu.hasOwner && gpu.owner.expired()) || gpu.revision != mesh->revision() ||
                       gpu.vertexCount != mesh->vertices.size() || gpu.indexCount != mesh->triangles.size();
    if (stale) {
        gpu.owner.reset();
        gpu.hasOwner = false;
        // The owner is known only when the renderer's filter holds this same mesh. Otherwise
        // hasOwner stays false and Sweep can drop the entry only by age.
        if (vm.renderer) {
            if (auto* filter = vm.renderer->GetComponent<MeshFilter>()) {
                if (filter->mesh().get() == mesh) {
                    gpu.owner = filter->mesh();
                    gpu.hasOwner = true;
                }
            }
        }
        // The warning below appears on first sight or when a drawable mesh stops being so, not
        // again each time a broken mesh changes.
        const bool wasDrawable = gpu.drawable || fresh;
        gpu.drawable = Upload(*mesh, gpu);
        // Recorded even after a failed upload, so a bad mesh is not checked again until it
        // changes.
        gpu.revision = mesh->revision();
        gpu.vertexCount = mesh->vertices.size();
        gpu.indexCount = mesh->triangles.size();
        if (!gpu.drawable && wasDrawable) {
            std::string why;
            mesh->IsValid(&why);
            Debug::LogWarning("Mesh " + mesh->name + " is not drawn: " + why);
        }
    }
    gpu.lastUsedFrame = frame;
    return gpu.drawable ? &gpu : nullptr;
}

// Builds the vertex and index bytes on the CPU, then joins an existing set with the same bytes or
// creates a new one. A false return happens before gpu is touched, so it still holds its earlier
// buffers.
bool MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    // Invalid indices would make the GPU read outside the buffers.
    if (!mesh.IsValid() || mesh.vertices.empty() || mesh.triangles.empty()) return false;
    // Counts this even when the bytes turn out to match a set that is already on the GPU.
    ++uploads_;
    const size_t n = mesh.vertices.size();

    // Meshes without normals get smooth ones here, so lighting never
    // divides by a zero vector.
    const bool hasNormals = mesh.normals.size() == n;
    if (!hasNormals) {
        normals_.assign(n * 3, 0.f);
        for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            const uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
            // The cross product is left unnormalised, so its length is twice the triangle's area
            // and larger faces weigh more. Legs of 2 and 3 at a right angle add a vector of length
            // 6.
            const Vector3 face = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
            for (uint32_t v : {a, b, c}) {
                normals_[v * 3] += face.x;
                normals_[v * 3 + 1] += face.y;
                normals_[v * 3 + 2] += face.z;
            }
        }
    }

    scratch_.resize(n * kStride);
    uint8_t* out = scratch_.data();
    for (size_t i = 0; i < n; ++i, out += kStride) {
        float f[8];
        f[0] = mesh.vertices[i].x;
        f[1] = mesh.vertices[i].y;
        f[2] = mesh.vertices[i].z;
        Vector3 nrm = hasNormals ? mesh.normals[i]
                                 : Vector3(normals_[i * 3], normals_[i * 3 + 1], normals_[i * 3 + 2]);
        nrm = nrm.normalized();
        // Reached by vertices no triangle uses and by faces whose normals cancel out.
        if (nrm.sqrMagnitude() == 0.f) nrm = Vector3::up();
        f[3] = nrm.x;
        f[4] = nrm.y;
        f[5] = nrm.z;
        f[6] = mesh.uvs.size() == n ? mesh.uvs[i].x : 0.f;
        f[7] = mesh.uvs.size() == n ? mesh.uvs[i].y : 0.f;
        std::memcpy(out, f, sizeof f);
        const Color c = mesh.colors.size() == n ? mesh.colors[i] : Color::white();
        out[32] = ColorByte(c.r);
        out[33] = ColorByte(c.g);
        out[34] = ColorByte(c.b);
        out[35] = ColorByte(c.a);
    }

    // Small meshes (nearly all of the game's) take 16-bit indices.
    std::vector<uint8_t> indexBytes;
    GLenum indexType = GL_UNSIGNED_INT;
    uint32_t indexSize = 4;
    // With 65535 vertices the highest index is 65534, so 0xFFFF, the 16-bit primitive restart
    // value, never appears.
    if (n <= 65535) {
        indexType = GL_UNSIGNED_SHORT;
        indexSize = 2;
        indexBytes.resize(mesh.triangles.size() * 2);
        auto* idx = reinterpret_cast<uint16_t*>(indexBytes.data());
        for (size_t i = 0; i < mesh.triangles.size(); ++i) idx[i] = static_cast<uint16_t>(mesh.triangles[i]);
    } else {
        indexBytes.resize(mesh.triangles.size() * 4);
        std::memcpy(indexBytes.data(), mesh.triangles.data(), indexBytes.size());
    }

    // Must come before contentHash is overwritten, because Free looks the old set up by the old
    // hash.
    Free(gpu);
    gpu.indexType = indexType;
    gpu.indexSize = indexSize;
    gpu.contentHash = HashBytes(HashBytes(kHashSeed, scratch_), indexBytes);
    const auto range = shared_.equal_range(gpu.contentHash);
    for (auto it = range.first; it != range.second; ++it) {
        Shared& set = it->second;
        // An equal hash only makes a candidate; the full byte comparison decides, so a collision
        // can't show the wrong mesh.
        if (set.vertexBytes == scratch_ && set.indexBytes == indexBytes) {
            ++set.users;
            gpu.vao = set.vao;
            gpu.vbo = set.vbo;
            gpu.ibo = set.ibo;
            return true;
        }
    }
    Shared set;
    glGenVertexArrays(1, &set.vao);
    glGenBuffers(1, &set.vbo);
    glGenBuffers(1, &set.ibo);
    glBindVertexArray(set.vao);
    glBindBuffer(GL_ARRAY_BUFFER, set.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size()), scratch_.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(24));
    glEnableVertexAttribArray(3);
    // GL_TRUE scales the bytes back to 0..1 for the shader. The offsets 0, 12, 24 and 32 have to
    // match the layout written into scratch_ above.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, reinterpret_cast<const void*>(32));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, set.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes.size()), indexBytes.data(), GL_STATIC_DRAW);
    // The vertex array remembers its index buffer, so unbinding it first keeps later index buffer
    // binds from changing this mesh.
    glBindVertexArray(0);
    // CPU copies stay for later comparisons. scratch_ is copied because the next upload reuses it,
    // while the index bytes are local and can be moved once GL has read them.
    set.vertexBytes = scratch_;
    set.indexBytes = std::move(indexBytes);
    set.users = 1;
    gpu.vao = set.vao;
    gpu.vbo = set.vbo;
    gpu.ibo = set.ibo;
    shared_.emplace(gpu.contentHash, std::move(set));
    return true;
}

void MeshCache::Sweep(uint64_t frame) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        GpuMesh& gpu = it->second;
        // An expired owner frees the copy at once. For the rest, a mesh last used in frame 100
        // passes the limit after frame 700. The subtraction is unsigned, so `frame` must not run
        // behind lastUsedFrame.
        const bool gone = gpu.hasOwner && gpu.owner.expired();
        if (gone || frame - gpu.lastUsedFrame > kUnusedFrames) {
            Free(gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::gl
