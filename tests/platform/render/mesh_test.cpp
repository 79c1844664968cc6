// Built-in primitive meshes: sizes, counts, and faces wound and lit from the outside.
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

namespace {

struct PrimitiveCase {
    const char* name;
    size_t vertices;
    size_t triangles;
    Vec3 size;     // of the bounds
    bool closed;   // encloses a volume
    // Zero on a closed shape means that no figure is compared and only the sign is checked, as for
    // the sphere.
    float volume;  // enclosed volume, when closed
    Vec3 facing;   // the one face direction of an open primitive
};

// Signed volume by the divergence theorem: positive only when every face winds outward.
float SignedVolume(const Mesh& m) {
    // Summed in double, since many small terms of both signs would lose precision in float.
    double v = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
             c = m.positions[m.indices[i + 2]];
        // Signed volume of the tetrahedron between the triangle and the origin. Swapping two
        // corners flips its sign, so a face wound the wrong way subtracts from the total.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return float(v);
}

// Counts follow from the shape: the cube has 6 faces of 4 vertices and 2 triangles, and the plane
// is 10 by 10 cells with 11 x 11 = 121 vertices and 10 x 10 x 2 = 200 triangles. The cone's base
// has area 3 sin(15 deg), so at height 1 its volume is sin(15 deg), about 0.259. Corners on the
// two sides of a hard edge can't share a vertex, as their normals differ.
const PrimitiveCase kCases[] = {
    {"cube", 24, 12, {1, 1, 1}, true, 1.f, {}},
    {"roof", 18, 8, {1, 1, 1}, true, 0.5f, {}},
    // A wedge with a ridge half as long as the base: (2 + 0.5) / 6.
    {"hip", 18, 8, {1, 1, 1}, true, 2.5f / 6.f, {}},
    // A frustum with a top 0.6 wide: (1 + 0.36 + 0.6) / 3.
    {"frustum", 24, 12, {1, 1, 1}, true, 1.96f / 3.f, {}},
    // A 24-sided pyramid of radius 0.5: 12 sin(15 deg) / 4 / 3.
    {"cone", 72 + 26, 48, {1, 1, 1}, true, std::sin(3.14159265f / 12.f), {}},
    // A 24-sided prism of radius 0.5 and height 2: 12 sin(15 deg) / 2.
    {"cylinder", 50 + 2 * 26, 24 * 4, {1, 2, 1}, true, 6.f * std::sin(3.14159265f / 12.f), {}},
    {"sphere", 25 * 17, 24 * 14 * 2 + 2 * 24, {1, 1, 1}, true, 0.f, {}},
    {"plane", 121, 200, {10, 0, 10}, false, 0.f, {0, 1, 0}},
    {"quad", 4, 2, {1, 1, 0}, false, 0.f, {0, 0, -1}},
};

}  // namespace

TEST(Mesh, PrimitivesHaveTheirCountsSizesAndOutwardFaces) {
    for (const PrimitiveCase& c : kCases) {
        SCOPED_TRACE(c.name);
        auto mesh = Mesh::Primitive(c.name);
        ASSERT_TRUE(mesh);
        std::string error;
        EXPECT_TRUE(mesh->Validate(error)) << error;
        EXPECT_EQ(mesh->vertexCount(), c.vertices);
        EXPECT_EQ(mesh->triangleCount(), c.triangles);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(mesh->bounds().size()[i], c.size[i], 1e-5f);
        // Every primitive is centred on the origin, which the inward-facing check further down
        // relies on.
        EXPECT_NEAR(glm::length(mesh->bounds().center), 0.f, 1e-5f);

        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            uint32_t ia = mesh->indices[i], ib = mesh->indices[i + 1], ic = mesh->indices[i + 2];
            Vec3 a = mesh->positions[ia], b = mesh->positions[ib], cc = mesh->positions[ic];
            // The order of the corners sets the direction of this vector, and its length is twice
            // the triangle's area.
            Vec3 face = glm::cross(b - a, cc - a);
            // Stops the test before normalize: a triangle without area would divide by zero, and
            // the NaN would spoil the checks that follow.
            ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << i / 3;
            face = glm::normalize(face);
            for (uint32_t v : {ia, ib, ic}) {
                EXPECT_NEAR(glm::length(mesh->normals[v]), 1.f, 1e-5f);
                // Above 0.5 means within 60 degrees. Smooth shapes share normals between
                // neighbouring faces, so an exact match can't be asked for.
                EXPECT_GT(glm::dot(face, mesh->normals[v]), 0.5f)
                    << "triangle " << i / 3 << " against its normals";
            }
            if (c.closed) {
                // The centroid serves as the outward direction, which works because the origin
                // lies inside these convex shapes. A new closed primitive that is hollowed or off
                // centre would need another check.
                EXPECT_GT(glm::dot(face, (a + b + cc) / 3.f), 0.f) << "triangle " << i / 3 << " faces inward";
            } else {
                EXPECT_NEAR(glm::dot(face, c.facing), 1.f, 1e-5f);
            }
        }
        if (c.closed) {
            EXPECT_GT(SignedVolume(*mesh), 0.f);
            if (c.volume > 0) {
                EXPECT_NEAR(SignedVolume(*mesh), c.volume, 1e-4f);
            }
        }
        for (const Vec2& uv : mesh->uvs) {
            EXPECT_GE(uv.x, 0.f);
            EXPECT_LE(uv.y, 1.f);
        }
    }
}

TEST(Mesh, UnknownPrimitiveIsNoneAndItsRendererReportsItOnce) {
    EXPECT_EQ(Mesh::Primitive("teapot"), nullptr);
    // Compares pointers: callers share one mesh per name, so changing it would change it for all
    // of them.
    EXPECT_EQ(Mesh::Primitive("cube"), Mesh::Primitive("cube"));  // shared, built once

    Engine e;
    LogCapture cap;
    auto* r = e.scene().CreateObject("Pot")->AddComponent<MeshRenderer>();
    r->SetMeshName("teapot");
    EXPECT_EQ(r->mesh(), nullptr);
    // Asked twice on purpose: the failed lookup must be remembered, or a renderer with a bad name
    // would log again on each request. The count of 1 below checks this.
    EXPECT_EQ(r->mesh(), nullptr);
    EXPECT_EQ(cap.Count("MeshRenderer on 'Pot': no mesh named \"teapot\""), 1);
    // A new name clears the remembered failure, so the renderer recovers without being made again.
    r->SetMeshName("cube");
    EXPECT_EQ(r->mesh(), Mesh::Primitive("cube").get());
}

TEST(Mesh, ValidateNamesTheBrokenPart) {
    Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Only there to give each vertex a normal; their values play no part in the errors tested
    // here.
    m.normals = m.positions;
    m.uvs = {{0, 0}, {1, 0}, {0, 1}};
    // Three vertices allow indices 0 to 2, so 3 is the first bad one.
    m.indices = {0, 1, 3};
    std::string error;
    EXPECT_FALSE(m.Validate(error));
    EXPECT_EQ(error, "index 3 is past the last vertex");
    // Two indices don't make up a whole triangle.
    m.indices = {0, 1};
    EXPECT_FALSE(m.Validate(error));
    // Puts valid indices back, so the failure that follows can only come from the missing uv.
    m.indices = {0, 1, 2};
    m.uvs.pop_back();
    EXPECT_FALSE(m.Validate(error));
}

TEST(Mesh, RendererBoundsFollowTheObject) {
    Engine e;
    auto* g = e.scene().CreateObject("Box");
    g->transform().localPosition = {3, 0, 0};
    g->transform().localScale = {2, 1, 1};
    // Scale applies before rotation: the cube is first 2 wide along its own x, and the turn then
    // swings that side onto world z.
    g->transform().localRotation = Euler(0, 90, 0);
    auto* r = g->AddComponent<MeshRenderer>();
    r->SetMeshName("cube");
    Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 3.f, 1e-5f);
    // Turned a quarter about y, the 2-wide side runs along z.
    EXPECT_NEAR(b.size().x, 1.f, 1e-5f);
    EXPECT_NEAR(b.size().z, 2.f, 1e-5f);
}

TEST(Mesh, RendererFollowsTheLastMeshSource) {
    // A mesh made in code that happens to carry a primitive's name must not stand in for the
    // primitive once the renderer is given that name.
    auto own = std::make_shared<Mesh>(*Mesh::Primitive("cube"));
    // Each row sets two sources in turn and calls mesh() in between, so that the first one has
    // been looked up and any stale result would show in the second.
    struct Case {
        const char* label;
        std::function<void(MeshRenderer&)> steps;
        std::shared_ptr<const Mesh> expected;
    };
    const std::vector<Case> cases = {
        {"name then another name",
         [](MeshRenderer& r) {
             r.SetMeshName("cube");
             (void)r.mesh();
             // The second name must win even though the first has already been resolved.
             r.SetMeshName("sphere");
         },
         Mesh::Primitive("sphere")},
        {"code mesh then the same name",
         [&](MeshRenderer& r) {
             // The copy has the cube's contents but another address, so comparing pointers tells
             // the two apart.
             r.SetMesh(own);
             (void)r.mesh();
             r.SetMeshName("cube");
         },
         Mesh::Primitive("cube")},
        {"name then code mesh",
         [&](MeshRenderer& r) {
             r.SetMeshName("cube");
             (void)r.mesh();
             r.SetMesh(own);
         },
         own},
        {"name then none",
         [](MeshRenderer& r) {
             r.SetMeshName("cube");
             (void)r.mesh();
             r.SetMeshName("");
         },
         nullptr},
        {"unknown then known",
         [](MeshRenderer& r) {
             r.SetMeshName("teapot");
             (void)r.mesh();
             r.SetMeshName("cube");
         },
         Mesh::Primitive("cube")},
    };
    Engine e;
    LogCapture quiet;  // the unknown name's line
    for (const Case& c : cases) {
        // A new renderer for each row, so no source or remembered lookup carries over from the row
        // before.
        auto* r = e.scene().CreateObject(c.label)->AddComponent<MeshRenderer>();
        c.steps(*r);
        EXPECT_EQ(r->mesh(), c.expected.get()) << c.label;
        // The raw and the shared accessor must agree on the same mesh.
        EXPECT_EQ(r->sharedMesh(), c.expected) << c.label;
    }
}
