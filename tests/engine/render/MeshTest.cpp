// Procedural meshes: structure, winding, normals and bounds.
#include <cmath>
#include <functional>
#include <ostream>

#include "RenderTestSupport.h"

using eng::Mesh;
using eng::MeshBuilder;
using eng::Vector3;

namespace {

// Builds procedural shapes and checks their geometry from the raw vertex and index arrays. One
// parameterised test runs the same checks on each ShapeCase in the list: valid structure, winding,
// normals, and bounds against the expected size. The plain tests after it cover the minimum
// segment count, recomputed normals, appending one mesh to another, the faults IsValid() reports,
// and how RecalculateBounds() affects the bounds and the revision.
struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> build;
    // Full extents, not half: a y cylinder of radius 0.5 and length 2 expects {1, 2, 1}.
    Vector3 expectedSize;
    // For open shapes the direction every face must point; zero for closed
    // shapes, whose faces must point away from the centre.
    Vector3 facing;
};

// GoogleTest finds this by argument-dependent lookup and prints the shape's name for a parameter
// instead of its raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, IsWellFormedWithOutwardFacesAndTightBounds) {
    const ShapeCase& c = GetParam();
    std::shared_ptr<Mesh> mesh = c.build();
    ASSERT_TRUE(mesh);
    std::string why;
    // These checks are fatal because the loop below indexes the vertex and normal arrays with the
    // mesh's own indices, and a bad index would read out of range.
    ASSERT_TRUE(mesh->IsValid(&why)) << why;
    ASSERT_GT(mesh->triangleCount(), 0u);
    ASSERT_EQ(mesh->normals.size(), mesh->vertexCount());
    ASSERT_EQ(mesh->uvs.size(), mesh->vertexCount());
    ASSERT_EQ(mesh->colors.size(), mesh->vertexCount());

    const Vector3 centre = mesh->bounds().center;
    for (size_t t = 0; t < mesh->triangleCount(); ++t) {
        const Vector3& a = mesh->vertices[mesh->triangles[3 * t]];
        const Vector3& b = mesh->vertices[mesh->triangles[3 * t + 1]];
        const Vector3& cc = mesh->vertices[mesh->triangles[3 * t + 2]];
        // The cross product follows the winding order, so swapping two corners flips its sign. For
        // (0,0,0), (1,0,0), (0,1,0) it gives (0,0,1). Its length is twice the triangle's area, so
        // zero means the corners lie on one line.
        Vector3 face = Vector3::Cross(b - a, cc - a);
        ASSERT_GT(face.magnitude(), 0.f) << "degenerate triangle " << t;
        // On a closed convex shape the way out runs from the centre to the triangle's centroid.
        // That fails for a flat sheet, where both lie in the same plane and the dot product would
        // be 0, so open shapes supply their facing instead.
        Vector3 out = c.facing == Vector3::zero() ? (a + b + cc) / 3.f - centre : c.facing;
        EXPECT_GT(Vector3::Dot(face, out), 0.f) << "triangle " << t << " faces inwards";
        // The vertex normals agree with the face they belong to.
        for (int k = 0; k < 3; ++k) {
            const Vector3& n = mesh->normals[mesh->triangles[3 * t + static_cast<size_t>(k)]];
            EXPECT_NEAR(n.magnitude(), 1.f, 1e-4f);
            // Only the same side is required, not the same direction, since smooth normals on
            // curved shapes lean away from the flat face.
            EXPECT_GT(Vector3::Dot(n, face), 0.f) << "triangle " << t << " corner " << k;
        }
    }
    EXPECT_EQ(centre, Vector3::zero());
    const Vector3 size = mesh->bounds().size();
    EXPECT_NEAR(size.x, c.expectedSize.x, 1e-4f);
    EXPECT_NEAR(size.y, c.expectedSize.y, 1e-4f);
    EXPECT_NEAR(size.z, c.expectedSize.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"Box", [] { return MeshBuilder::Box({2, 3, 4}); }, {2, 3, 4}, {}},
        ShapeCase{"BoxNegativeSize", [] { return MeshBuilder::Box({-2, 1, 1}); }, {2, 1, 1}, {}},
        ShapeCase{"CylinderY", [] { return MeshBuilder::Cylinder(0.5f, 2.f, 16); }, {1, 2, 1}, {}},
        // Wheels: a cylinder lying along x.
        ShapeCase{"CylinderX", [] { return MeshBuilder::Cylinder(0.3f, 0.2f, 12, eng::Axis::X); },
                  {0.2f, 0.6f, 0.6f}, {}},
        ShapeCase{"Sphere", [] { return MeshBuilder::Sphere(1.5f, 16, 8); }, {3, 3, 3}, {}},
        ShapeCase{"CapsuleZ", [] { return MeshBuilder::Capsule(0.5f, 3.f, 16, eng::Axis::Z); },
                  {1, 1, 3}, {}},
        ShapeCase{"CapsuleShorterThanItsCaps", [] { return MeshBuilder::Capsule(1.f, 0.5f, 8); },
                  {2, 2, 2}, {}},
        ShapeCase{"Plane", [] { return MeshBuilder::Plane(10.f, 60.f, 2, 6); }, {10, 0, 60},
                  Vector3::up()},
        ShapeCase{"Quad", [] { return MeshBuilder::Quad(2.f, 1.f); }, {2, 1, 0}, Vector3::back()}),
    [](const ::testing::TestParamInfo<ShapeCase>& p) { return std::string(p.param.name); });

TEST(MeshTest, CylinderWithThreeSegmentsIsATriangularPrism) {
    // Three segments is the floor: fewer would not enclose anything.
    auto mesh = MeshBuilder::Cylinder(1.f, 1.f, 1);
    EXPECT_TRUE(mesh->IsValid());
    // The one segment asked for is raised to three: three side quads of two triangles each, plus
    // two caps of three triangles, make 12.
    EXPECT_EQ(mesh->triangleCount(), 3u * 2u + 2u * 3u);
}

TEST(MeshTest, RecalculateNormalsPointOutwardOnASphere) {
    auto mesh = MeshBuilder::Sphere(2.f, 12, 8);
    // Emptied first so the normals checked below can only come from RecalculateNormals().
    mesh->normals.clear();
    mesh->RecalculateNormals();
    ASSERT_EQ(mesh->normals.size(), mesh->vertexCount());
    // Only vertices some triangle uses have a surface to be normal to (the
    // poles' seam copies are left over).
    std::vector<bool> used(mesh->vertexCount(), false);
    for (uint32_t i : mesh->triangles) used[i] = true;
    for (size_t i = 0; i < mesh->vertexCount(); ++i) {
        if (!used[i]) continue;
        Vector3 radial = mesh->vertices[i].normalized();
        // The sphere is centred on the origin, so a vertex's own direction is its ideal normal. A
        // cosine of 0.95 allows about 18 degrees of error, which leaves room for the coarse
        // facets.
        EXPECT_GT(Vector3::Dot(mesh->normals[i], radial), 0.95f) << "vertex " << i;
    }
}

TEST(MeshTest, AppendAsSubMeshKeepsBothPartsDrawableSeparately) {
    auto body = MeshBuilder::Box({2, 1, 4});
    auto roof = MeshBuilder::Box({1, 0.5f, 2});
    // Taken before Append, which changes body in place.
    const size_t bodyTris = body->triangleCount();
    MeshBuilder::Append(*body, *roof, Vector3(0, 0.75f, 0), true);

    std::string why;
    ASSERT_TRUE(body->IsValid(&why)) << why;
    ASSERT_EQ(body->subMeshCount(), 2);
    EXPECT_EQ(body->SubMeshTriangleCount(0), bodyTris);
    EXPECT_EQ(body->SubMeshTriangleCount(1), roof->triangleCount());
    // The appended part's indices point at its own, moved vertices.
    eng::SubMesh second = body->GetSubMesh(1);
    for (uint32_t i = second.indexStart; i < second.indexStart + second.indexCount; ++i) {
        // A box has 24 vertices, four for each of six faces, so the roof's indices must be shifted
        // by 24. A lower index would draw part of the body.
        EXPECT_GE(body->triangles[i], 24u);
    }
    // The body reaches y = 0.5. The roof is 0.5 tall and centred on 0.75, so it spans 0.5 to 1.0
    // and sets the new top.
    EXPECT_NEAR(body->bounds().max().y, 1.0f, 1e-5f);
    // Asking for a sub-mesh past the last one gives an empty range.
    EXPECT_EQ(body->GetSubMesh(2).indexCount, 0u);
}

TEST(MeshTest, IsValidNamesTheFault) {
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.triangles = {0, 1, 2};
    EXPECT_TRUE(mesh.IsValid());

    std::string why;
    mesh.triangles = {0, 1, 3};
    EXPECT_FALSE(mesh.IsValid(&why));
    EXPECT_NE(why.find("vertex 3"), std::string::npos) << why;

    // Two indices do not make a whole triangle.
    mesh.triangles = {0, 1};
    EXPECT_FALSE(mesh.IsValid());

    mesh.triangles = {0, 1, 2};
    // One normal for three vertices: a normal array that is present must match the vertex count,
    // while an empty one is accepted.
    mesh.normals = {{0, 0, 1}};
    EXPECT_FALSE(mesh.IsValid());

    // The normals are cleared so that the sub-mesh range is the only fault left: it claims six
    // indices where there are three.
    mesh.normals.clear();
    mesh.subMeshes = {{0, 6}};
    EXPECT_FALSE(mesh.IsValid());
}

TEST(MeshTest, EditsBumpTheRevisionAndEmptyMeshesHaveZeroBounds) {
    Mesh mesh;
    uint64_t r0 = mesh.revision();
    mesh.RecalculateBounds();
    // The revision rises even though there was nothing to measure.
    EXPECT_GT(mesh.revision(), r0);
    EXPECT_EQ(mesh.bounds().size(), Vector3::zero());

    mesh.vertices = {{-1, 2, 3}, {4, -5, 6}};
    mesh.RecalculateBounds();
    // Each axis is taken separately, so the minimum mixes both vertices: x and z from the first, y
    // from the second. No triangles are needed.
    EXPECT_EQ(mesh.bounds().min(), Vector3(-1, -5, 3));
    EXPECT_EQ(mesh.bounds().max(), Vector3(4, 2, 6));
}

}  // namespace
