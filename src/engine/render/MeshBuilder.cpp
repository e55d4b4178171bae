/*
 * Builds boxes, cylinders, spheres, capsules, planes and quads, and paints or joins finished
 * meshes. Each shape method normalises its sizes, adds vertices with their normals through
 * Builder, then joins them with triangles whose winding is settled by comparing them with an
 * outward direction. Round shapes are made as rows of vertices along y, stitched together;
 * cylinders and capsules are then turned onto the requested axis. Finish comes last, since the
 * bounds must be taken from the final positions.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace eng {

namespace {

struct Builder {
    std::shared_ptr<Mesh> mesh;

    explicit Builder(const char* name) : mesh(std::make_shared<Mesh>(name)) {}

    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(n);
        mesh->uvs.push_back(uv);
        mesh->colors.push_back(Color::white());
        return static_cast<uint32_t>(mesh->vertices.size() - 1);
    }

    // Adds the triangle wound so that it faces along `outward`; triangles
    // with no area (two corners at a pole) are left out.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
        const auto& v = mesh->vertices;
        Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        // The cross product's length is twice the area, so this squared limit drops triangles of
        // less than about 5e-8 square units.
        if (face.sqrMagnitude() < 1e-14f) return;
        // Swapping two corners reverses the cross product, so callers may pass corners in either
        // order as long as outward is right.
        if (Vector3::Dot(face, outward) < 0.f) std::swap(b, c);
        mesh->triangles.insert(mesh->triangles.end(), {a, b, c});
    }

    // A flat rectangle centred on c with half-axes u and v, facing n.
    void Face(const Vector3& c, const Vector3& u, const Vector3& v, const Vector3& n) {
        uint32_t i00 = Vertex(c - u - v, n, {0, 0});
        uint32_t i10 = Vertex(c + u - v, n, {1, 0});
        uint32_t i11 = Vertex(c + u + v, n, {1, 1});
        uint32_t i01 = Vertex(c - u + v, n, {0, 1});
        Triangle(i00, i01, i11, n);
        Triangle(i00, i11, i10, n);
    }

    // Face split into nu x nv cells along u and v.
    void GridFace(const Vector3& c, const Vector3& u, const Vector3& v, const Vector3& n, int nu, int nv) {
        const uint32_t first = static_cast<uint32_t>(mesh->vertices.size());
        for (int j = 0; j <= nv; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(nv);
            for (int i = 0; i <= nu; ++i) {
                const float s = static_cast<float>(i) / static_cast<float>(nu);
                Vertex(c + u * (2.f * s - 1.f) + v * (2.f * t - 1.f), n, {s, t});
            }
        }
        const uint32_t stride = static_cast<uint32_t>(nu + 1);
        for (int j = 0; j < nv; ++j) {
            for (int i = 0; i < nu; ++i) {
                // Row-major index of the cell's low corner. With nu = 2 the stride is 3, so cell i
                // = 1, j = 1 uses first + 4, 5, 7 and 8.
                const uint32_t i00 = first + static_cast<uint32_t>(j) * stride + static_cast<uint32_t>(i);
                const uint32_t i10 = i00 + 1, i01 = i00 + stride, i11 = i01 + 1;
                Triangle(i00, i01, i11, n);
                Triangle(i00, i11, i10, n);
            }
        }
    }

    std::shared_ptr<Mesh> Finish() {
        mesh->RecalculateBounds();
        return mesh;
    }
};

// Turns a shape built along +y onto the given axis (proper rotations, so
// the winding survives).
Vector3 OntoAxis(const Vector3& p, Axis axis) {
    // The tip (0, 1, 0) goes to (1, 0, 0) for X and to (0, 0, 1) for Z. A plain swap of two
    // coordinates would mirror the shape and turn it inside out; the minus sign prevents that.
    switch (axis) {
        case Axis::X: return {p.y, -p.x, p.z};
        case Axis::Z: return {p.x, -p.z, p.y};
        case Axis::Y: break;
    }
    return p;
}

// Leaves bounds and revision alone, so call it before Finish, which updates both.
void RotateOntoAxis(Mesh& mesh, Axis axis) {
    if (axis == Axis::Y) return;
    for (Vector3& v : mesh.vertices) v = OntoAxis(v, axis);
    for (Vector3& n : mesh.normals) n = OntoAxis(n, axis);
}

float Positive(float v, float fallback) {
    // A size of -2 becomes 2, while zero, infinity and NaN give the fallback.
    v = std::fabs(v);
    return std::isfinite(v) && v > 0.f ? v : fallback;
}

// Stitches rows of (segments + 1) vertices each into a band; the vertex
// normals around each quad tell which way is out.
void StitchRows(Builder& b, const std::vector<uint32_t>& rowStarts, int segments) {
    const auto& nrm = b.mesh->normals;
    for (size_t r = 0; r + 1 < rowStarts.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            uint32_t a = rowStarts[r] + static_cast<uint32_t>(s);
            uint32_t c = rowStarts[r + 1] + static_cast<uint32_t>(s);
            uint32_t a1 = a + 1, c1 = c + 1;
            Vector3 hint = nrm[a] + nrm[a1] + nrm[c] + nrm[c1];
            b.Triangle(a, c, c1, hint);
            // In the first row of a sphere or capsule a and a1 are the same point, so this
            // triangle has no area and Triangle leaves it out.
            b.Triangle(a, c1, a1, hint);
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Box(const Vector3& size) { return Box(size, 0.f); }

std::shared_ptr<Mesh> MeshBuilder::Box(const Vector3& size, float cellSize) {
    const bool split = cellSize > 0.f;
    Builder b("Box");
    Vector3 h(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f);
    // Cells along an edge of the given half length; bounded so that a tiny
    // cell on a huge box cannot run away with memory.
    auto cells = [cellSize](float half) {
        // Rounded up so that a cell is no longer than cellSize until the cap of 512 applies: an
        // edge of 3 with cellSize 0.8 gives 4 cells of 0.75.
        return static_cast<int>(std::clamp(std::ceil(2.f * half / cellSize), 1.f, 512.f));
    };
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int a = 0; a < 3; ++a) {
        for (float sign : {1.f, -1.f}) {
            Vector3 n = axes[a] * sign;
            // The next axis in turn serves as v, and the cross product gives the third: for +x, v
            // is +y and u is +z. Scaling by h then turns them into half-axes of the box.
            Vector3 vAxis = axes[(a + 1) % 3];
            Vector3 uAxis = Vector3::Cross(n, vAxis);
            Vector3 c = Vector3::Scale(n, h);
            Vector3 u = Vector3::Scale(uAxis, h);
            Vector3 v = Vector3::Scale(vAxis, h);
            // The underside stays whole: nobody sees it lit.
            if (!split || (a == 1 && sign < 0.f)) {
                b.Face(c, u, v, n);
            } else {
                b.GridFace(c, u, v, n, cells(u.magnitude()), cells(v.magnitude()));
            }
        }
    }
    return b.Finish();
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments, Axis axis) {
    Builder b("Cylinder");
    radius = Positive(radius, 0.5f);
    float half = std::fabs(height) * 0.5f;
    segments = std::max(3, segments);
    const float step = 2.f * Mathf::PI / static_cast<float>(segments);

    // Side: one column more than segments so the UV seam has its own vertices.
    std::vector<uint32_t> rows;
    for (float y : {-half, half}) {
        rows.push_back(static_cast<uint32_t>(b.mesh->vertices.size()));
        for (int s = 0; s <= segments; ++s) {
            float t = static_cast<float>(s) * step;
            Vector3 n(std::cos(t), 0.f, std::sin(t));
            b.Vertex(Vector3(n.x * radius, y, n.z * radius), n,
                     {static_cast<float>(s) / static_cast<float>(segments), y > 0.f ? 1.f : 0.f});
        }
    }
    StitchRows(b, rows, segments);

    // Caps.
    for (float sign : {1.f, -1.f}) {
        // Caps need their own vertices, because those of the side have horizontal normals. The
        // default 24 segments give 50 vertices for the side and 50 for both caps.
        Vector3 n(0.f, sign, 0.f);
        uint32_t centre = b.Vertex(Vector3(0.f, sign * half, 0.f), n, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
        for (int s = 0; s < segments; ++s) {
            float t = static_cast<float>(s) * step;
            float cx = std::cos(t), cz = std::sin(t);
            b.Vertex(Vector3(cx * radius, sign * half, cz * radius), n,
                     {0.5f + cx * 0.5f, 0.5f + cz * 0.5f});
        }
        for (int s = 0; s < segments; ++s) {
            uint32_t i0 = first + static_cast<uint32_t>(s);
            // The modulo closes the fan: with 24 segments the last wedge runs from rim vertex 23
            // back to 0. No seam column is needed, as the cap's UVs are continuous around the rim.
            uint32_t i1 = first + static_cast<uint32_t>((s + 1) % segments);
            b.Triangle(centre, i0, i1, n);
        }
    }
    RotateOntoAxis(*b.mesh, axis);
    return b.Finish();
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings) {
    Builder b("Sphere");
    radius = Positive(radius, 0.5f);
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    std::vector<uint32_t> rows;
    for (int r = 0; r <= rings; ++r) {
        // phi runs from 0 at the +y pole to pi at the -y pole, so rings = 2 gives pole, equator,
        // pole. The direction n serves as both the normal and, times radius, the position.
        float phi = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        rows.push_back(static_cast<uint32_t>(b.mesh->vertices.size()));
        for (int s = 0; s <= segments; ++s) {
            float t = 2.f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 n(std::sin(phi) * std::cos(t), std::cos(phi), std::sin(phi) * std::sin(t));
            b.Vertex(n * radius, n,
                     {static_cast<float>(s) / static_cast<float>(segments),
                      1.f - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    StitchRows(b, rows, segments);
    return b.Finish();
}

std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int segments, Axis axis) {
    Builder b("Capsule");
    radius = Positive(radius, 0.5f);
    segments = std::max(3, segments);
    // Radius 0.5 and height 2 leave half = 0.5. A height below twice the radius gives 0, and the
    // capsule becomes a sphere; the two equators then coincide and the band between them is
    // dropped by Triangle.
    float half = std::max(std::fabs(height) * 0.5f - radius, 0.f);  // half the straight part
    const int capRings = std::max(2, segments / 4);
    const float total = 2.f * (half + radius);
    std::vector<uint32_t> rows;
    // Top cap from the pole down to the equator, then the bottom cap from its
    // equator down to its pole; the band between the two equators is the
    // cylinder.
    for (int cap = 0; cap < 2; ++cap) {
        float yOffset = cap == 0 ? half : -half;
        for (int r = 0; r <= capRings; ++r) {
            // The top cap covers 0 to pi/2 and the bottom one pi/2 to pi, so both equator rows
            // have the same horizontal normals and the straight part shades without a crease.
            float phi = Mathf::PI * 0.5f * (static_cast<float>(r) / static_cast<float>(capRings) +
                                            static_cast<float>(cap));
            rows.push_back(static_cast<uint32_t>(b.mesh->vertices.size()));
            for (int s = 0; s <= segments; ++s) {
                float t = 2.f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
                Vector3 n(std::sin(phi) * std::cos(t), std::cos(phi), std::sin(phi) * std::sin(t));
                Vector3 p = n * radius + Vector3(0.f, yOffset, 0.f);
                // The v coordinate follows height rather than angle: with the defaults the top
                // equator, at y = 0.5, gets (0.5 + 0.5 + 0.5) / 2 = 0.75.
                b.Vertex(p, n,
                         {static_cast<float>(s) / static_cast<float>(segments),
                          (p.y + half + radius) / total});
            }
        }
    }
    StitchRows(b, rows, segments);
    RotateOntoAxis(*b.mesh, axis);
    return b.Finish();
}

std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float depth, int subdivisionsX,
                                         int subdivisionsZ) {
    Builder b("Plane");
    width = std::fabs(width);
    depth = std::fabs(depth);
    subdivisionsX = std::max(1, subdivisionsX);
    subdivisionsZ = std::max(1, subdivisionsZ);
    const Vector3 up = Vector3::up();
    for (int z = 0; z <= subdivisionsZ; ++z) {
        for (int x = 0; x <= subdivisionsX; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(subdivisionsX);
            float v = static_cast<float>(z) / static_cast<float>(subdivisionsZ);
            // Subtracting 0.5 centres the grid: a width of 10 spans x from -5 to 5.
            b.Vertex(Vector3((u - 0.5f) * width, 0.f, (v - 0.5f) * depth), up, {u, v});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(subdivisionsX + 1);
    for (int z = 0; z < subdivisionsZ; ++z) {
        for (int x = 0; x < subdivisionsX; ++x) {
            uint32_t i00 = static_cast<uint32_t>(z) * stride + static_cast<uint32_t>(x);
            uint32_t i10 = i00 + 1, i01 = i00 + stride, i11 = i01 + 1;
            b.Triangle(i00, i01, i11, up);
            b.Triangle(i00, i11, i10, up);
        }
    }
    return b.Finish();
}

std::shared_ptr<Mesh> MeshBuilder::Quad(float width, float height) {
    Builder b("Quad");
    const Vector3 n = Vector3::back();
    // Half-axes of +x and +y put UV (0, 0) at the lower left as seen by a camera looking along +z,
    // with u growing to the right and v upwards.
    b.Face(Vector3::zero(), Vector3(std::fabs(width) * 0.5f, 0.f, 0.f),
           Vector3(0.f, std::fabs(height) * 0.5f, 0.f), n);
    return b.Finish();
}

void MeshBuilder::Paint(Mesh& mesh, const Color& color) {
    mesh.colors.assign(mesh.vertices.size(), color);
    mesh.MarkModified();
}

void MeshBuilder::Append(Mesh& dst, const Mesh& src, const Vector3& offset, bool asSubMesh) {
    // Both are read before src's vertices are added: base shifts src's indices and before marks
    // where dst's optional entries end. src must be a different mesh, as it is read while dst
    // grows.
    const uint32_t base = static_cast<uint32_t>(dst.vertices.size());
    const size_t before = dst.vertices.size();
    // Optional arrays stay consistent: fill whichever side lacks them.
    auto fill = [&](auto& dstArr, const auto& srcArr, auto value) {
        if (dstArr.empty() && srcArr.empty()) return;
        // If dst has 4 vertices without normals and src brings 3 with them, dst gets 4 default
        // normals followed by src's 3.
        dstArr.resize(before, value);
        if (srcArr.empty()) dstArr.resize(before + src.vertices.size(), value);
        else dstArr.insert(dstArr.end(), srcArr.begin(), srcArr.end());
    };
    for (const Vector3& v : src.vertices) dst.vertices.push_back(v + offset);
    fill(dst.normals, src.normals, Vector3::up());
    fill(dst.uvs, src.uvs, Vector2::zero());
    fill(dst.colors, src.colors, Color::white());

    std::vector<uint32_t> indices;
    indices.reserve(src.triangles.size());
    for (uint32_t i : src.triangles) indices.push_back(i + base);
    if (asSubMesh) {
        dst.AddSubMesh(indices);
    } else {
        dst.triangles.insert(dst.triangles.end(), indices.begin(), indices.end());
        // Growing the count covers the new indices only because the last range ends where the list
        // ended, as AddSubMesh leaves it. Without explicit sub-meshes the implicit one already
        // covers them.
        if (!dst.subMeshes.empty()) dst.subMeshes.back().indexCount += static_cast<uint32_t>(indices.size());
    }
    dst.RecalculateBounds();
}

}  // namespace eng
