// Procedural shapes for the game's art: every mesh in the game is built
// from these (boxes for bodies and barriers, cylinders for wheels, planes
// and quads for road strips and signs).
//
// Every shape is centred on the origin, has outward normals, clockwise
// front faces (see Mesh.h), UVs in 0..1 and white vertex colours, and comes
// with its bounds calculated. Faces meeting at hard edges have their own
// vertices so flat shading stays flat. Non-positive sizes are taken as their
// absolute value; segment counts are clamped to a usable minimum (3 around,
// 1 along, 2 rings for spheres).
#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace eng {

enum class Axis { X, Y, Z };

class MeshBuilder {
public:
    // An axis-aligned box with the given full edge lengths (24 vertices).
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3::one());
    // The same box with each face but the underside split into a grid of
    // cells at most cellSize on a side: light evaluated per vertex (and the
    // world bend) then follows the surface instead of its four corners. The
    // underside, which nothing lights that anyone sees, stays whole. A
    // cellSize that is not positive gives the plain box.
    static std::shared_ptr<Mesh> Box(const Vector3& size, float cellSize);
    // A closed cylinder along axis: height is the full length, caps are flat.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.f,
                                          int segments = 24, Axis axis = Axis::Y);
    // A UV sphere: segments around, rings from pole to pole.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // A capsule along axis; height is the full length including both caps
    // (at least 2 x radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f,
                                         int segments = 24, Axis axis = Axis::Y);
    // A flat grid in the XZ plane facing +y, width along x, depth along z.
    static std::shared_ptr<Mesh> Plane(float width = 10.f, float depth = 10.f,
                                       int subdivisionsX = 1, int subdivisionsZ = 1);
    // A rectangle in the XY plane facing -z (towards a camera in front of it
    // that looks along +z).
    static std::shared_ptr<Mesh> Quad(float width = 1.f, float height = 1.f);

    // Sets every vertex colour of the mesh.
    static void Paint(Mesh& mesh, const Color& color);
    // Appends src to dst, moved by offset, as part of dst's last sub-mesh
    // (or as a new sub-mesh when asSubMesh), and recalculates dst's bounds.
    static void Append(Mesh& dst, const Mesh& src, const Vector3& offset = Vector3::zero(),
                       bool asSubMesh = false);
};

}  // namespace eng
