// City copies stand still once their saved looks are on, so their plain pieces are merged into one
// renderer: the street keeps its looks with a few objects per house. The fixture's House_1_Low has
// a two-piece wall (Red or Blue), a step of the template's own paint, a rotated roof skinned with
// the material Stone, a tree group of two pieces and an upgrade model of two pieces. The Stone customization
// names its material from another folder, so the skinner's own load of "Materials/Stone" is not in
// the cache and comes in over the next frames.
#include <gtest/gtest.h>

#include <vector>

#include "city_world.h"
#include "game/makeover/customizable_object.h"
#include "game/makeover/facade.h"
#include "game/skinning/group_global_skinner.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace citytest {
namespace {

// The second stored choice (the fixture world's "door") is this house's roof: 0 Stone, 1 Blue.

using engine::GameObject;
using engine::MeshRenderer;

const char* const kPieces[] = {"Body", "Ledge", "Step", "Top", "Trunk", "Crown", "Tree"};

MeshRenderer* Merged(House* house) {
    return house ? house->gameObject().GetComponent<MeshRenderer>() : nullptr;
}

bool HasPiece(House* house, const char* name) {
    std::vector<GameObject*> stack{&house->gameObject()};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->name() == name) return true;
        for (const auto& c : g->Children()) stack.push_back(c.get());
    }
    return false;
}

int ObjectCount(const GameObject& g) {
    int n = 1;
    for (const auto& c : g.Children()) n += ObjectCount(*c);
    return n;
}

// The world box of every piece of an unmerged copy standing where `house` stands.
engine::Bounds PiecesBox(World& w, House* house) {
    auto prefab = w.loader.Load<engine::Prefab>("Houses/House_1_Low");
    GameObject* copy = w.e.scene().Instantiate(*prefab->root, house->transform().parent());
    copy->transform().localPosition = house->transform().localPosition;
    copy->transform().localRotation = house->transform().localRotation;
    engine::Bounds box;
    bool first = true;
    for (MeshRenderer* r : copy->GetComponentsInChildren<MeshRenderer>()) {
        const engine::Bounds b = r->bounds();
        if (first) box = b;
        box.Encapsulate(b.min());
        box.Encapsulate(b.max());
        first = false;
    }
    w.e.scene().DestroyImmediate(copy);
    return box;
}

bool HasMaterial(const MeshRenderer& r, const std::string& name, engine::Color color) {
    for (const auto& m : r.sharedMaterials())
        if (m && m->name == name && glm::length(m->color - color) < 1e-5f) return true;
    return false;
}

TEST(CityMerge, AStoredHouseIsMergedOnceItsSkinsAreInAndKeepsItsLooksAndUpgrades) {
    World w;
    engine::LogCapture cap;
    // Loads come in on the frame after their request, not whenever the disk is done.
    w.loader.SetHandOver(engine::ResourceLoader::HandOver::NextFrame);
    w.StoreHouse(0, 1, "House_1_Low", "0", -1, /*wall=*/0, /*door=*/0);  // Red wall, Stone roof
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 1);
    ASSERT_TRUE(w.Start());
    House* house = w.city()->HouseAt(0);
    ASSERT_NE(house, nullptr);
    // The Stone roof is still loading: the pieces wait for it.
    ASSERT_GT(w.loader.PendingCount(), 0u);
    EXPECT_EQ(Merged(house), nullptr);
    EXPECT_TRUE(HasPiece(house, "Top"));

    w.Frames(10);
    MeshRenderer* merged = Merged(house);
    ASSERT_NE(merged, nullptr) << "merged once the load was in";
    for (const char* piece : kPieces) EXPECT_FALSE(HasPiece(house, piece)) << piece;
    EXPECT_EQ(cap.ErrorCount(), 0) << "no skin landed on a removed piece";
    // Its looks are on and its value is known: what made them over goes. The copy keeps its root,
    // which draws the merged pieces, and its upgrade model, which draws its own.
    for (const char* part : {"Front", "Wall", "Roof", "Pieces"}) EXPECT_FALSE(HasPiece(house, part)) << part;
    EXPECT_EQ(house->gameObject().GetComponentInChildren<CustomizableObject>(true), nullptr);
    EXPECT_EQ(house->gameObject().GetComponentInChildren<Facade>(true), nullptr);
    EXPECT_EQ(house->gameObject().GetComponentInChildren<GroupGlobalSkinner>(true), nullptr);
    EXPECT_EQ(ObjectCount(house->gameObject()), 2);
    EXPECT_FLOAT_EQ(house->GetHouseValue(), w.spot(0)->GetValue());

    // Three looks: the red wall, the loaded Stone roof, the template's paint on step and tree.
    ASSERT_EQ(merged->materialCount(), 3);
    EXPECT_TRUE(HasMaterial(*merged, "Paint", engine::Color(0.8f, 0.2f, 0.2f, 1)));
    EXPECT_TRUE(HasMaterial(*merged, "Stone", engine::Color(0.55f, 0.55f, 0.5f, 1)));
    EXPECT_TRUE(HasMaterial(*merged, "Paint", engine::Color(1, 1, 1, 1)));
    const engine::Mesh* mesh = merged->mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->subMeshCount(), 3);
    size_t indices = 0;
    for (const char* p : {"cube", "cube", "cube", "roof", "cylinder", "sphere"})
        indices += engine::Mesh::Primitive(p)->indices.size();
    EXPECT_EQ(mesh->indices.size(), indices);

    // It covers the same space the pieces did, the rotated roof included.
    const engine::Bounds expected = PiecesBox(w, house);
    const engine::Bounds got = merged->bounds();
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(got.center[a], expected.center[a], 1e-3f) << a;
        EXPECT_NEAR(got.extents[a], expected.extents[a], 1e-3f) << a;
    }

    // The upgrade model is merged on its own, below it, and still grows in when bought.
    GameObject* flag = house->gameObject().FindChild("Flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_FALSE(flag->activeSelf());
    EXPECT_FALSE(HasPiece(house, "Pole"));
    EXPECT_TRUE(flag->Children().empty());
    ASSERT_NE(flag->GetComponent<MeshRenderer>(), nullptr) << "the model draws its merged pieces itself";
    w.SetCoins(1000);
    w.city()->UpgradeHouse(0);
    w.For(CityHouse::kUpgradeGrowSeconds + 0.1);
    EXPECT_TRUE(flag->activeSelf());
    EXPECT_EQ(flag->transform().localScale, engine::Vec3(1, 1, 1));
}

TEST(CityMerge, HousesOfOneTemplateShareTheirMeshAndEqualLooksShareMaterials) {
    World w;
    w.loader.SetHandOver(engine::ResourceLoader::HandOver::NextFrame);
    w.store->SetInt("CITY_TOTAL_SPOTS", 3);
    w.StoreHouse(0, 1, "House_1_Low", "0", -1, /*wall=*/0, /*door=*/0);
    w.StoreHouse(1, 2, "House_1_Low", "0", -1, /*wall=*/0, /*door=*/0);
    w.StoreHouse(2, 3, "House_1_Low", "0", -1, /*wall=*/1, /*door=*/0);  // a blue wall
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 3);
    ASSERT_TRUE(w.Start());
    w.Frames(10);
    MeshRenderer* a = Merged(w.city()->HouseAt(0));
    MeshRenderer* b = Merged(w.city()->HouseAt(1));
    MeshRenderer* c = Merged(w.city()->HouseAt(2));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->sharedMesh(), b->sharedMesh());
    EXPECT_EQ(a->sharedMaterials(), b->sharedMaterials());
    // Another wall colour: the same pieces in the same places, another material for the wall.
    EXPECT_EQ(a->sharedMesh(), c->sharedMesh());
    ASSERT_EQ(c->materialCount(), a->materialCount());
    EXPECT_NE(c->sharedMaterials()[0], a->sharedMaterials()[0]);
    EXPECT_TRUE(HasMaterial(*c, "Paint", engine::Color(0.2f, 0.4f, 0.8f, 1)));
    // Asking one renderer for its own materials leaves the others' looks alone.
    a->materials()[0]->color = engine::Color(0, 1, 0, 1);
    EXPECT_TRUE(HasMaterial(*b, "Paint", engine::Color(0.8f, 0.2f, 0.2f, 1)));
}

// A house that looks like one already built (same template, same stored choices) is copied from
// that one as it stood merged: it must be that house again in every way, under its own id.
TEST(CityMerge, AHouseThatLooksLikeOneBuiltBeforeIsTheSameHouseUnderItsOwnId) {
    World w;
    w.store->SetInt("CITY_TOTAL_SPOTS", 3);
    w.StoreHouse(0, 1, "House_1_Low", "0", 0, /*wall=*/0, /*door=*/1);  // Red wall, Blue roof
    w.StoreHouse(1, 2, "House_1_Low", "0", -1, /*wall=*/0, /*door=*/1);
    w.StoreHouse(2, 3, "House_1_Low", "0", -1, /*wall=*/1, /*door=*/1);  // a blue wall
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 3);
    ASSERT_TRUE(w.Start());
    w.Frames(3);
    House* first = w.city()->HouseAt(0);
    House* twin = w.city()->HouseAt(1);
    House* other = w.city()->HouseAt(2);
    ASSERT_TRUE(first && twin && other);
    ASSERT_NE(Merged(twin), nullptr);
    EXPECT_EQ(w.city()->LooksKept(), 2) << "two looks among the three houses";
    EXPECT_EQ(twin->GetID(), 2);
    EXPECT_EQ(twin->GetName(), "House_1_Low");
    EXPECT_EQ(twin->transform().parent(), &w.spot(1)->transform());
    EXPECT_FLOAT_EQ(twin->GetHouseValue() + CityManager::kValuePerUpgrade, first->GetHouseValue())
        << "the same choices, one upgrade fewer";
    EXPECT_EQ(ObjectCount(twin->gameObject()), ObjectCount(first->gameObject()));
    EXPECT_EQ(Merged(twin)->sharedMesh(), Merged(first)->sharedMesh());
    EXPECT_EQ(Merged(twin)->sharedMaterials(), Merged(first)->sharedMaterials());
    EXPECT_TRUE(HasMaterial(*Merged(other), "Paint", engine::Color(0.2f, 0.4f, 0.8f, 1))) << "its own looks";
    EXPECT_EQ(other->GetID(), 3);

    // Its upgrade model is its own: bought on the twin, it grows there and nowhere else.
    ASSERT_EQ(twin->GetUpgrades().size(), 1u);
    GameObject* flag = twin->GetUpgrades()[0].get();
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->Parent(), &twin->gameObject());
    EXPECT_FALSE(flag->activeSelf()) << "the first house's bought upgrade is not the twin's";
    w.SetCoins(1000);
    w.city()->UpgradeHouse(1);
    w.For(CityHouse::kUpgradeGrowSeconds + 0.1);
    EXPECT_TRUE(flag->activeSelf());
    EXPECT_FALSE(other->GetUpgrades()[0]->activeSelf());
    const std::string record = w.Record(1);
    EXPECT_EQ(record.substr(0, 14), "2,House_1_Low,") << "recorded under its own id: " << record;
    EXPECT_EQ(record.substr(record.size() - 2), ",0") << record;
}

TEST(CityMerge, AnAddedSpotMergesItsRoadAndTreeButNotItsGroundsOrItsHouse) {
    World w;
    w.store->SetInt("CITY_TOTAL_SPOTS", 2);  // the fixture's template adds spot 1
    w.StoreHouse(1, 1, "House_0_Low", "0", -1);
    w.store->SetInt("CITY_OCCUPIED_SPOTS", 2);
    w.StoreHouse(0, 2, "House_0_Low", "0", -1);
    ASSERT_TRUE(w.Start());
    w.Frames(3);
    CityHouse* spot = w.spot(1);
    ASSERT_NE(spot, nullptr);
    GameObject& root = spot->gameObject();
    for (const char* piece : {"Road", "Tree", "Tree/Trunk", "Tree/Crown"})
        EXPECT_EQ(root.FindChild(piece), nullptr) << piece;
    ASSERT_NE(root.GetComponent<MeshRenderer>(), nullptr) << "the spot draws its fixed pieces itself";
    EXPECT_EQ(root.GetComponent<MeshRenderer>()->materialCount(), 1);
    // The grounds move when a house comes and goes, the house is a child of its own.
    ASSERT_TRUE(spot->buildingGround && spot->constructionGround);
    EXPECT_EQ(spot->buildingGround->parent(), &spot->transform());
    EXPECT_TRUE(spot->buildingGround->gameObject().Children().empty())
        << "the ground draws its pieces itself";
    EXPECT_NE(spot->buildingGround->gameObject().GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(spot->constructionGround->parent(), &spot->transform());
    ASSERT_NE(w.city()->HouseAt(1), nullptr);
    EXPECT_EQ(w.city()->HouseAt(1)->transform().parent(), &spot->transform());
    spot->ResetHouse();
    EXPECT_TRUE(spot->constructionGround->gameObject().activeSelf());
    EXPECT_FALSE(spot->buildingGround->gameObject().activeSelf());
}

}  // namespace
}  // namespace citytest
