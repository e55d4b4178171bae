// Draws the overlay canvas over the finished frame and keeps GPU copies of
// the overlay images (sprites, glyph atlases).
#include <algorithm>
#include <cmath>

#include "engine/render_gl/GlRendererState.h"
#include "engine/overlay/OverlayImage.h"

namespace eng::gl {

namespace {
// Taken from the struct, while the attribute offsets 0, 8 and 16 in Init are written by hand. A
// change to OverlayVertex has to be carried over there.
constexpr GLsizei kStride = static_cast<GLsizei>(sizeof(OverlayVertex));
// Counted in Draw calls, since frame_ advances once in each.
constexpr uint64_t kUnusedFrames = 600;
}  // namespace

// Records the vertex layout once, so Draw only has to bind the vertex array. The program stays the
// caller's: Release does not delete it. Returns false if GL gave no name for one of the objects.
bool OverlayDrawer::Init(GLuint program) {
    program_ = program;
    locCanvasSize_ = glGetUniformLocation(program, "uCanvasSize");
    locImage_ = glGetUniformLocation(program, "uImage");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, reinterpret_cast<const void*>(16));
    // Bound while the vertex array is bound, so the array remembers it. Draw relies on this and
    // never binds the index buffer itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);

    // A single white texel stands in for batches without an image, so they go through the same
    // program and draw path as textured ones.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps. With only level 0 present the texture would
    // count as incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return vao_ && vbo_ && ibo_ && white_;
}

// Names and buffer sizes go back to zero, so a second call deletes nothing and a later Init starts
// from empty buffers.
void OverlayDrawer::Release() {
    for (auto& [image, gpu] : images_) {
        if (gpu.texture) glDeleteTextures(1, &gpu.texture);
    }
    images_.clear();
    if (white_) glDeleteTextures(1, &white_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    white_ = vao_ = vbo_ = ibo_ = 0;
    vboBytes_ = iboBytes_ = 0;
}

// Returns the texture for an image, creating or updating it when the cached revision differs, and
// white_ for null. An upload leaves that texture bound on the active unit, while a cache hit binds
// nothing.
GLuint OverlayDrawer::Texture(const std::shared_ptr<const OverlayImage>& image) {
    if (!image) return white_;
    auto it = images_.find(image.get());
    if (it != images_.end() && it->second.owner.expired()) {
        // The address now belongs to another image.
        glDeleteTextures(1, &it->second.texture);
        images_.erase(it);
        it = images_.end();
    }
    const bool fresh = it == images_.end();
    if (fresh) it = images_.emplace(image.get(), GpuImage{}).first;
    GpuImage& gpu = it->second;
    // Set before the early return, so cached hits also keep the texture from being swept.
    gpu.lastUsed = frame_;
    if (!fresh && gpu.revision == image->revision()) return gpu.texture;

    const bool alpha = image->format() == OverlayImageFormat::Alpha8;
    const GLenum format = alpha ? GL_RED : GL_RGBA;
    // One-byte rows are as long as the image is wide. With the default alignment of 4, GL would
    // step 8 bytes for a row of 5 and the image would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (fresh) {
        gpu.owner = image;
        glGenTextures(1, &gpu.texture);
        glBindTexture(GL_TEXTURE_2D, gpu.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, image->width(), image->height(), 0, format,
                     GL_UNSIGNED_BYTE, image->pixels().data());
        if (alpha) {
            // Coverage images draw as white with that alpha.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, gpu.texture);
        // Only the changed band when this copy is recent enough for it.
        int first = 0, last = image->height();
        // A copy older than the band's base revision has missed earlier changes and takes the
        // whole image. Otherwise, with rows 40 to 56 dirty, 16 rows are sent, read from 40 *
        // rowBytes into the pixels.
        if (gpu.revision >= image->dirtyBaseRevision() && image->dirtyRowsEnd() > image->dirtyRowsBegin()) {
            first = image->dirtyRowsBegin();
            last = image->dirtyRowsEnd();
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, image->width(), last - first, format, GL_UNSIGNED_BYTE,
                        image->pixels().data() + static_cast<size_t>(first) * image->rowBytes());
    }
    // Applied only on an upload, so a change of linearFilter shows up with the image's next
    // revision.
    const GLint filter = image->linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gpu.revision = image->revision();
    // The band is uploaded; a later change starts a new one.
    image->ClearDirtyRows();
    return gpu.texture;
}

// Sends the canvas to the GPU and draws its batches in order, later ones over earlier ones. The
// caller binds the framebuffer and viewport first. Depth testing is left off and blending on,
// which GlRenderer::EndFrame accounts for.
void OverlayDrawer::Draw(const OverlayCanvas& canvas, int outputWidth, int outputHeight) {
    ++frame_;
    drawCalls_ = 0;
    // Runs before the empty-canvas return, so old textures are freed even while no overlay is
    // shown.
    if (frame_ % 120 == 0) {
        for (auto it = images_.begin(); it != images_.end();) {
            if (it->second.owner.expired() || frame_ - it->second.lastUsed > kUnusedFrames) {
                glDeleteTextures(1, &it->second.texture);
                it = images_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (canvas.empty() || !program_) return;

    // Textures first: uploading binds textures but not buffers.
    glActiveTexture(GL_TEXTURE0);
    // Later Texture calls in the batch loop then find a matching revision and only look the name
    // up.
    for (const OverlayBatch& b : canvas.batches()) Texture(b.image);

    glBindVertexArray(vao_);
    const size_t vbytes = canvas.vertices().size() * sizeof(OverlayVertex);
    const size_t ibytes = canvas.indices().size() * sizeof(uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Growing by half again avoids a new size for every small increase: 4000 bytes reserve 6000,
    // and a following frame of 5000 fits.
    if (vbytes > vboBytes_) vboBytes_ = vbytes + vbytes / 2;
    // Passing null gives the buffer fresh storage each frame, so the driver need not wait for
    // draws still reading the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), canvas.vertices().data());
    if (ibytes > iboBytes_) iboBytes_ = ibytes + ibytes / 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), canvas.indices().data());

    glUseProgram(program_);
    glUniform2f(locCanvasSize_, static_cast<float>(canvas.width()), static_cast<float>(canvas.height()));
    glUniform1i(locImage_, 0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Clip rectangles are in canvas units but glScissor takes output pixels, so they need scaling.
    const float sx = static_cast<float>(outputWidth) / static_cast<float>(canvas.width());
    const float sy = static_cast<float>(outputHeight) / static_cast<float>(canvas.height());
    // Starting values that match no real blend mode or texture name, so the first batch sets both.
    int lastBlend = -1;
    GLuint lastTexture = 0;
    bool scissor = false;
    for (const OverlayBatch& b : canvas.batches()) {
        if (b.indexCount == 0) continue;
        const int blend = b.blend == OverlayBlend::Additive ? 2 : 1;
        if (blend != lastBlend) {
            // Colour only: the frame's alpha stays opaque.
            if (blend == 2) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            lastBlend = blend;
        }
        if (b.clipped) {
            if (b.clipWidth <= 0 || b.clipHeight <= 0) continue;
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            // Rounding outward keeps partly covered edge pixels. With sx 1.5, a clip from 5 to 8
            // spans 7.5 to 12 and becomes 7 to 12.
            const int x0 = static_cast<int>(std::floor(static_cast<float>(b.clipX) * sx));
            const int y0 = static_cast<int>(std::floor(static_cast<float>(b.clipY) * sy));
            const int x1 = static_cast<int>(std::ceil(static_cast<float>(b.clipX + b.clipWidth) * sx));
            const int y1 = static_cast<int>(std::ceil(static_cast<float>(b.clipY + b.clipHeight) * sy));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        const GLuint texture = Texture(b.image);
        if (texture != lastTexture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            lastTexture = texture;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
        ++drawCalls_;
    }
    // The last batch may have been clipped, and a scissor left on would cut off later clears and
    // blits.
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

}  // namespace eng::gl
