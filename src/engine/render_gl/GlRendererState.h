// The GL backend's internals, shared by its source files. Not a public
// header: it includes the GL entry points.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/RenderBackend.h"
#include "engine/render_gl/GlApi.h"
#include "engine/render_gl/GlRenderer.h"
#include "engine/render_gl/GlShaders.h"
#include "engine/overlay/OverlayCanvas.h"

namespace eng {
class Material;
class Mesh;
class OverlayImage;
}  // namespace eng

namespace eng::gl {

inline constexpr int kMaxLights = 8;
// Per-pixel lights one draw takes at most: all of the frame's.
inline constexpr int kMaxDrawLights = kMaxLights;
// Floats of per-draw data: model matrix, normal matrix, flags and up to
// kMaxDrawLights lights of three vec4 (32 vec4, the lit shader's uDraw).
inline constexpr size_t kDrawFloats = 128;

// Mirrors the "Frame" uniform block (std140; every member a vec4 or mat4).
struct FrameBlock {
    float viewProj[16];
    float lightViewProj[16];
    float shadowMatrix[16];
    float camera[4];
    float bend[4];
    float ambient[4];
    float fogColor[4];
    float fogParams[4];
    float sunDir[4];
    float sunColor[4];
    float shadowParams[4];
    float lightCounts[4];
    float cameraForward[4];
    float lightPos[kMaxLights][4];
    float lightColor[kMaxLights][4];
    float lightSpot[kMaxLights][4];
};

inline void Put4(float* out, float a, float b, float c, float d) {
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
}
inline void PutColor(float* out, const Color& c, float w) { Put4(out, c.r, c.g, c.b, w); }

// A mesh's GPU copy.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;  // shared with meshes of equal content
    uint64_t contentHash = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    uint32_t indexSize = 4;
    uint64_t revision = 0;
    size_t vertexCount = 0;
    size_t indexCount = 0;
    // The mesh it was made from, when it came from a MeshFilter: once that
    // mesh is gone the address may be reused by another one.
    std::weak_ptr<Mesh> owner;
    bool hasOwner = false;
    bool drawable = false;  // false: invalid geometry, skipped (logged once)
    uint64_t lastUsedFrame = 0;
};

class MeshCache {
public:
    ~MeshCache();
    void Release();
    // The up-to-date GPU copy of vm's mesh, uploading when it is new or
    // changed; nullptr when it cannot be drawn.
    const GpuMesh* Get(const VisibleMesh& vm, uint64_t frame);
    // Frees copies of meshes that are gone or unused for a while.
    void Sweep(uint64_t frame);
    size_t size() const { return meshes_.size(); }
    int uploads() const { return uploads_; }

    // GPU buffers in use (meshes of equal content share one set).
    size_t bufferSetCount() const;

private:
    // One set of GPU buffers and the bytes it holds, shared by every mesh
    // whose content is byte for byte the same (each copy of a template
    // builds its own wheels and lenses): their draws can then be one
    // instanced draw.
    struct Shared {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<uint8_t> vertexBytes, indexBytes;
        int users = 0;
    };
    bool Upload(const Mesh& mesh, GpuMesh& gpu);
    void Free(GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_multimap<uint64_t, Shared> shared_;
    std::vector<uint8_t> scratch_;
    std::vector<float> normals_;
    int uploads_ = 0;
};

// The offscreen colour + depth target the scene is drawn into when it is
// multisampled or scaled to the output.
struct FrameTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = -1;
    bool Ensure(int w, int h, int s, bool withDepth);
    void Release();
};

struct ShadowMap {
    GLuint fbo = 0, texture = 0;
    int size = 0;
    bool Ensure(int texels);
    void Release();
};

// Draws OverlayCanvas batches; keeps GPU copies of the images they use.
class OverlayDrawer {
public:
    bool Init(GLuint program);
    void Release();
    void Draw(const OverlayCanvas& canvas, int outputWidth, int outputHeight);
    size_t imageCount() const { return images_.size(); }
    // Draws the last Draw made (one per non-empty batch).
    int drawCalls() const { return drawCalls_; }

private:
    struct GpuImage {
        GLuint texture = 0;
        uint64_t revision = 0;
        std::weak_ptr<const OverlayImage> owner;
        uint64_t lastUsed = 0;
    };
    GLuint Texture(const std::shared_ptr<const OverlayImage>& image);

    GLuint program_ = 0;
    GLint locCanvasSize_ = -1, locImage_ = -1;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vboBytes_ = 0, iboBytes_ = 0;
    GLuint white_ = 0;
    uint64_t frame_ = 0;
    int drawCalls_ = 0;
    std::unordered_map<const OverlayImage*, GpuImage> images_;
};

// The little GL state the passes change, cached so repeated draws with the
// same state issue no calls.
struct StateCache {
    int blend = -1;       // 0 off, 1 alpha, 2 additive
    int depthWrite = -1;
    int depthTest = -1;
    int cull = -1;        // 0 off, 1 back faces
    int frontFaceCw = -1;
    GLuint program = 0;
    GLuint vao = 0;
    void Invalidate() { *this = StateCache{}; }
    void Blend(int mode);
    void DepthWrite(bool on);
    void DepthTest(bool on);
    void Cull(bool on);
    void FrontFaceCw(bool cw);
    void UseProgram(GLuint p);
    void BindVertexArray(GLuint v);
};

// How one material draws, resolved from its fields and properties.
struct MaterialState {
    float uniforms[12] = {};  // colour, emission, params (see the lit shader)
    int blend = 0;            // 0 opaque, 1 alpha, 2 additive
    bool twoSided = false;
    bool unlit = false;
    bool alphaTest = false;
    bool specular = false;
};

// A compiled mesh shader variant and its uniform locations.
struct LitProgram {
    GLuint program = 0;  // 0: failed to build, its draws are skipped
    GLint draw = -1;
    GLint material = -1;
};

struct EffectsProgram {
    GLuint program = 0;
    GLint params = -1;
    bool tried = false;
};

MaterialState ResolveMaterial(const Material* material);

// One sub-mesh draw of the visible list, sortable.
struct DrawItem {
    const GpuMesh* gpu = nullptr;
    const Material* material = nullptr;
    uint32_t drawIndex = 0;   // into RendererState::drawData
    GLsizei drawVectors = 8;  // vec4 of its per-draw data in use
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    int queue = 0;
    int sortingOrder = 0;
    int distanceBucket = 0;
    uint32_t order = 0;       // position in the module's list
    uint32_t sub = 0;         // draw index within the mesh
    uint32_t programKey = 0;
    const LitProgram* program = nullptr;
    bool mirrored = false;
    MaterialState mat;
};

// Consecutive sorted draws of one sub-mesh that share every piece of draw
// state (program, material values, lights, shadow flags, winding) and
// differ only in their placement: one instanced draw.
struct DrawBatch {
    uint32_t begin = 0, end = 0;  // the items it draws
    uint32_t firstInstance = 0;   // its first record in instanceData
    int minBucket = 0;            // its nearest member's distance band
};

// Per-instance placement records: the model matrix, then the normal
// matrix as three vec4 columns (kInstanceFloats floats each).
inline constexpr size_t kInstanceFloats = 28;

// Points the per-instance attributes of the bound vertex array at record
// `first` of the bound instance buffer (locations 4-7 the model matrix,
// 8-10 the normal matrix).
void PointInstances(size_t first);

struct EffectVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
};

struct EffectDraw {
    GLenum mode = GL_TRIANGLES;
    GLint first = 0;
    GLsizei count = 0;
    bool ribbon = false;
    int blend = 1;
};

struct RendererState {
    GlRenderer::Settings settings;
    bool ok = false;
    bool gles = false;
    std::string version;
    std::string rendererName;
    int maxSamples = 0;
    bool warnedSamples = false;

    GLuint shadowProgram = 0, skyProgram = 0, overlayProgram = 0;
    // Built on first use: one per combination the frames ask for.
    std::unordered_map<uint32_t, LitProgram> litPrograms;
    EffectsProgram effectsPrograms[4];  // by fog mode
    GLint shadowDraw = -1;
    GLint skyInvViewProj = -1, skyTop = -1, skyHorizon = -1, skyGround = -1;
    GLuint frameUbo = 0;
    GLuint emptyVao = 0;
    GLuint effectsVao = 0, effectsVbo = 0;
    size_t effectsVboBytes = 0;

    MeshCache meshes;
    FrameTarget sceneTarget;    // multisampled or scaled scene
    FrameTarget resolveTarget;  // multisampled and scaled: resolve here first
    ShadowMap shadowMap;
    OverlayDrawer overlays;
    StateCache state;

    // Per frame.
    uint64_t frame = 0;
    int viewportWidth = 1, viewportHeight = 1;
    int outputWidth = 0, outputHeight = 0;  // 0: viewport size
    int samples = 0;
    bool useTarget = false;
    // Multisampled frames resolve straight into the window's buffer (false
    // once the driver refused that, and always on OpenGL ES).
    bool resolveDirect = true;
    bool resolveProbed = false;
    bool targetCleared = false;
    bool overlayTimeSet = false;
    float overlayTime = 0.f;
    OverlayCanvas canvas;

    // Per camera, kept to reuse their storage.
    FrameBlock block{};
    std::vector<DrawItem> items;
    std::vector<DrawBatch> batches;
    size_t firstBlended = 0;      // into batches
    std::vector<float> drawData;  // kDrawFloats per visible mesh
    std::vector<float> instanceData;  // kInstanceFloats per drawn item, in batch order
    struct ShadowItem {
        const GpuMesh* gpu;
        uint32_t firstIndex, indexCount, drawIndex, order;
    };
    std::vector<ShadowItem> shadowItems;
    GLuint instanceVbo = 0;
    size_t instanceVboBytes = 0;
    // Hands instanceData to the instance buffer (bound afterwards).
    void UploadInstances();
    // This camera's lights as placed in the frame block, for choosing each
    // draw's pixel lights: unbent position, range, directional.
    Vector3 lightPosition[kMaxLights];
    float lightRange[kMaxLights] = {};
    bool lightDirectional[kMaxLights] = {};
    bool lightSpot[kMaxLights] = {};
    int framePixelLights = 0;
    std::vector<EffectVertex> effectVertices;
    std::vector<EffectDraw> effectDraws;

    int OutputWidth() const { return outputWidth > 0 ? outputWidth : viewportWidth; }
    int OutputHeight() const { return outputHeight > 0 ? outputHeight : viewportHeight; }

    // Passes (GlLighting.cpp, GlScenePass.cpp, GlEffectsPass.cpp).
    void SetUpFrameBlock(const CameraRenderData& data, bool sunShadows);
    void RenderShadowMap(const CameraRenderData& data, RenderStats& stats);
    // Gathers, counts and sorts the visible sub-mesh draws (uploading
    // meshes as needed); DrawMeshItems then draws the opaque or the blended
    // part of them.
    void PrepareMeshes(const CameraRenderData& data, const LitVariant& frameVariant, RenderStats& stats);
    void DrawMeshItems(bool blended, bool sunShadows);
    const LitProgram* Lit(const LitVariant& variant);
    const EffectsProgram* Effects(int fogMode);
    void ReleasePrograms();
    // The variant bits this camera's frame decides (lights, fog, shadows).
    LitVariant FrameVariant(bool sunShadows) const;
    void DrawSky(const CameraRenderData& data);
    void DrawEffects(const CameraRenderData& data, RenderStats& stats);
    void UploadFrameBlock();
    // Clears the whole bound target to black (and depth to far).
    void ClearTarget();
};

}  // namespace eng::gl
