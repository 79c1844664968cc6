// Static merging: which pieces go into the merged renderer and which stay, that the merged mesh
// draws the same triangles in the same places, and what copies of one layout share.
#include "platform/render/static_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>

#include "platform/core/engine.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

namespace {

class StaticMergeTest : public ::testing::Test {
  protected:
    GameObject* Piece(const char* name, GameObject* parent, Vec3 pos, Vec3 scale, const char* mesh,
                      std::shared_ptr<Material> m) {
        GameObject* g = engine.scene().CreateObject(name, &parent->transform());
        g->transform().localPosition = pos;
        g->transform().localScale = scale;
        auto* r = g->AddComponent<MeshRenderer>();
        r->SetMeshName(mesh);
        r->SetMaterials({std::move(m)});
        return g;
    }
    // A root with: two red cubes in a group (one with a copy of red holding the same values), a blue
    // sphere turned and scaled, a red cube below a renderer that has children, and the pieces that
    // must stay: one kept, one off, one with a light, the renderer with a child.
    GameObject* House(const char* name, Vec3 at) {
        GameObject* root = engine.scene().CreateObject(name);
        root->transform().localPosition = at;
        GameObject* group = engine.scene().CreateObject("Group", &root->transform());
        group->transform().localPosition = Vec3(1, 0, 0);
        Piece("RedA", group, {0, 0, 0}, {2, 1, 1}, "cube", red);
        Piece("RedB", group, {0, 2, 0}, {1, 1, 1}, "cube", redAgain);
        GameObject* blue = Piece("Blue", root, {-2, 1, 0}, {1, 3, 1}, "sphere", this->blue);
        blue->transform().SetLocalEulerAngles(Vec3(0, 0, 30));
        kept = Piece("Kept", root, {0, 5, 0}, {1, 1, 1}, "cube", red);
        Piece("Off", root, {0, 6, 0}, {1, 1, 1}, "cube", red)->SetActive(false);
        Piece("Lit", root, {0, 7, 0}, {1, 1, 1}, "cube", red)->AddComponent<Light>();
        GameObject* parent = Piece("Parent", root, {0, 8, 0}, {1, 1, 1}, "cube", red);
        Piece("Child", parent, {0, 1, 0}, {1, 1, 1}, "cube", red);
        return root;
    }
    // The box around the world positions of every vertex the renderers draw.
    static Bounds VertexBox(const std::vector<MeshRenderer*>& renderers) {
        Bounds box;
        bool first = true;
        for (MeshRenderer* r : renderers) {
            const Mat4 m = r->transform().localToWorldMatrix();
            for (const Vec3& p : r->mesh()->positions) {
                const Vec3 w(m * Vec4(p, 1.f));
                if (first) box = Bounds(w, Vec3(0));
                box.Encapsulate(w);
                first = false;
            }
        }
        return box;
    }

    Engine engine;
    std::shared_ptr<Material> red = std::make_shared<Material>("Paint", Color(0.8f, 0.2f, 0.2f, 1));
    std::shared_ptr<Material> redAgain = std::make_shared<Material>("Paint", Color(0.8f, 0.2f, 0.2f, 1));
    std::shared_ptr<Material> blue = std::make_shared<Material>("Paint", Color(0.2f, 0.4f, 0.8f, 1));
    GameObject* kept = nullptr;
};

TEST_F(StaticMergeTest, PlainPiecesBecomeOneRendererAndEverythingElseStays) {
    GameObject* root = House("House", {10, 0, 3});
    root->transform().SetLocalEulerAngles(Vec3(0, 90, 0));
    const Bounds before = VertexBox({root->FindChild("Group/RedA")->GetComponent<MeshRenderer>(),
                                     root->FindChild("Group/RedB")->GetComponent<MeshRenderer>(),
                                     root->FindChild("Blue")->GetComponent<MeshRenderer>(),
                                     root->FindChild("Parent/Child")->GetComponent<MeshRenderer>()});
    Ref<GameObject> group(root->FindChild("Group"));

    const StaticMergeResult result = MergeStaticPieces(*root, {kept}, "House");
    ASSERT_NE(result.merged, nullptr);
    EXPECT_EQ(result.piecesMerged, 4);
    EXPECT_EQ(result.objectsRemoved, 5) << "four pieces and the group they left empty";
    EXPECT_FALSE(group) << "removed at once, not at the end of the frame";
    for (const char* stays : {"Kept", "Off", "Lit", "Parent"})
        EXPECT_NE(root->FindChild(stays), nullptr) << stays;
    EXPECT_EQ(root->FindChild("Parent/Child"), nullptr) << "a plain piece below a renderer that stays";

    auto* merged = result.merged->GetComponent<MeshRenderer>();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->transform().parent(), &root->transform());
    // Two looks (the two reds hold the same values): a sub-mesh each, in the order first met.
    ASSERT_EQ(merged->materialCount(), 2);
    EXPECT_EQ(merged->sharedMaterials()[0]->color, red->color);
    EXPECT_EQ(merged->sharedMaterials()[1]->color, blue->color);
    const Mesh& mesh = *merged->mesh();
    std::string problem;
    EXPECT_TRUE(mesh.Validate(problem)) << problem;
    const size_t cube = Mesh::Primitive("cube")->indices.size();
    const size_t sphere = Mesh::Primitive("sphere")->indices.size();
    ASSERT_EQ(mesh.subMeshCount(), 2);
    EXPECT_EQ(mesh.SubMeshForSlot(0).indexCount, 3 * cube);
    EXPECT_EQ(mesh.SubMeshForSlot(1).indexCount, sphere);
    for (const Vec3& n : mesh.normals) EXPECT_NEAR(glm::length(n), 1.f, 1e-4f);
    // The same space as before, under the root's turn and the pieces' own turns and scales.
    const Bounds after = VertexBox({merged});
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(after.center[a], before.center[a], 1e-4f) << a;
        EXPECT_NEAR(after.extents[a], before.extents[a], 1e-4f) << a;
    }
}

TEST_F(StaticMergeTest, CopiesOfOneLayoutShareTheirMeshAndEqualLooksTheirMaterials) {
    GameObject* a = House("A", {0, 0, 0});
    GameObject* b = House("B", {40, 0, 0});
    b->transform().SetLocalEulerAngles(Vec3(0, 180, 0));  // where a copy stands does not matter
    GameObject* c = House("C", {80, 0, 0});
    c->FindChild("Blue")->transform().localPosition.y += 1;  // a piece elsewhere: its own mesh
    auto* ma = MergeStaticPieces(*a, {}, "House").merged->GetComponent<MeshRenderer>();
    auto* mb = MergeStaticPieces(*b, {}, "House").merged->GetComponent<MeshRenderer>();
    auto* mc = MergeStaticPieces(*c, {}, "House").merged->GetComponent<MeshRenderer>();
    EXPECT_EQ(ma->sharedMesh(), mb->sharedMesh());
    EXPECT_NE(ma->sharedMesh(), mc->sharedMesh());
    EXPECT_EQ(ma->sharedMaterials(), mb->sharedMaterials());
    EXPECT_EQ(ma->sharedMaterials(), mc->sharedMaterials());
    EXPECT_EQ(&ma->sharedMaterials(), &mc->sharedMaterials()) << "one material list for equal looks";
    // A lot that changes a slot of its merged renderer takes a list of its own; the others keep theirs.
    mb->SetMaterial(1, red);
    EXPECT_EQ(ma->sharedMaterials()[1]->color, blue->color);
    EXPECT_EQ(mb->sharedMaterials()[1]->color, red->color);
    mc->material()->color = blue->color;
    EXPECT_EQ(ma->sharedMaterials()[0]->color, red->color);
    GameObject* e = House("E", {160, 0, 0});
    auto* me = MergeStaticPieces(*e, {}, "House").merged->GetComponent<MeshRenderer>();
    EXPECT_EQ(me->sharedMaterials()[1]->color, blue->color) << "a new merge takes the list as it was";
    EXPECT_EQ(&me->sharedMaterials(), &ma->sharedMaterials());
    // Another layout key never shares, even with the same pieces.
    GameObject* d = House("D", {120, 0, 0});
    EXPECT_NE(MergeStaticPieces(*d, {}, "Barn").merged->GetComponent<MeshRenderer>()->sharedMesh(),
              ma->sharedMesh());
}

namespace {
// Hands every mesh the same block, as an allocator may once the mesh there was freed.
template <class T>
struct SameBlock {
    using value_type = T;
    SameBlock() = default;
    template <class U>
    SameBlock(const SameBlock<U>& /*other*/) {}
    T* allocate(size_t n) {
        alignas(std::max_align_t) static unsigned char block[4096];
        EXPECT_LE(n * sizeof(T), sizeof block);
        return reinterpret_cast<T*>(block);
    }
    void deallocate(T* /*p*/, size_t /*n*/) {}
    template <class U>
    bool operator==(const SameBlock<U>& /*other*/) const {
        return true;
    }
};

std::shared_ptr<Mesh> Triangle(float height) {
    auto m = std::allocate_shared<Mesh>(SameBlock<Mesh>{});
    m->positions = {{0, 0, 0}, {1, 0, 0}, {0, height, 0}};
    m->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    m->uvs = {{0, 0}, {1, 0}, {0, 1}};
    m->indices = {0, 1, 2};
    m->RecalculateBounds();
    return m;
}
}  // namespace

TEST_F(StaticMergeTest, AMeshMadeWhereAFreedOneLayIsNotTakenForIt) {
    auto lot = [&](const char* name, float height) {
        GameObject* root = engine.scene().CreateObject(name);
        std::shared_ptr<Mesh> mesh = Triangle(height);
        for (float x : {0.f, 2.f}) {
            GameObject* g = Piece("Piece", root, {x, 0, 0}, {1, 1, 1}, "cube", red);
            g->GetComponent<MeshRenderer>()->SetMesh(mesh);
        }
        return root;
    };
    GameObject* first = lot("First", 1.f);
    const Mesh* firstMerged =
        MergeStaticPieces(*first, {}, "Lot").merged->GetComponent<MeshRenderer>()->mesh();
    // The first lot's pieces are gone with its triangle; a taller one is made in the same place.
    GameObject* second = lot("Second", 5.f);
    const Mesh* secondMerged =
        MergeStaticPieces(*second, {}, "Lot").merged->GetComponent<MeshRenderer>()->mesh();
    ASSERT_NE(secondMerged, nullptr);
    EXPECT_NE(secondMerged, firstMerged);
    float tallest = 0;
    for (const Vec3& p : secondMerged->positions) tallest = std::max(tallest, p.y);
    EXPECT_FLOAT_EQ(tallest, 5.f);
}

TEST_F(StaticMergeTest, NothingChangesWithoutTwoPlainPiecesOrOutsideAScene) {
    GameObject* root = engine.scene().CreateObject("Lonely");
    Piece("Only", root, {0, 0, 0}, {1, 1, 1}, "cube", red);
    Piece("Flat", root, {0, 0, 0}, {1, 0, 1}, "cube", red);  // no normal matrix: stays
    const StaticMergeResult result = MergeStaticPieces(*root, {}, "Lonely");
    EXPECT_EQ(result.merged, nullptr);
    EXPECT_EQ(result.objectsRemoved, 0);
    EXPECT_EQ(root->Children().size(), 2u);

    GameObject loose("Loose");
    EXPECT_EQ(MergeStaticPieces(loose, {}, "Loose").merged, nullptr);
}

}  // namespace

// A root that draws nothing of its own draws its pieces itself when asked: one object fewer, and
// a single piece is then worth merging too. A root with a renderer keeps the merged one below it.
TEST_F(StaticMergeTest, ARootWithoutARendererTakesTheMergedRendererItselfWhenAsked) {
    GameObject* bare = engine.scene().CreateObject("Model");
    bare->transform().localScale = Vec3(2, 2, 2);
    bare->AddComponent<Light>();
    Piece("Only", bare, {0, 1, 0}, {1, 1, 1}, "cube", red);
    const StaticMergeResult one = MergeStaticPieces(*bare, {}, "Model", MergeInto::Root);
    EXPECT_EQ(one.merged, bare);
    EXPECT_EQ(one.piecesMerged, 1);
    EXPECT_TRUE(bare->Children().empty());
    auto* r = bare->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(VertexBox({r}).center, Vec3(0, 2, 0)) << "drawn where the piece stood, root scale included";

    GameObject* drawing =
        Piece("Drawing", engine.scene().CreateObject("Holder"), {0, 0, 0}, {1, 1, 1}, "sphere", blue);
    Piece("A", drawing, {0, 0, 0}, {1, 1, 1}, "cube", red);
    Piece("B", drawing, {0, 2, 0}, {1, 1, 1}, "cube", red);
    const StaticMergeResult two = MergeStaticPieces(*drawing, {}, "Drawing", MergeInto::Root);
    ASSERT_NE(two.merged, nullptr);
    EXPECT_EQ(two.merged->Parent(), drawing);
    EXPECT_EQ(drawing->GetComponents<MeshRenderer>().size(), 1u) << "its own sphere only";
}
