// The town grows with its street: every fifth house adds a piece of the town (a fountain, a row
// of street lamps, a bandstand...) beside its lot. The pieces come from the saved street alone,
// so they are there again after a restart, and a reset of the city takes them away with the
// houses. Each is a few merged objects, not a piece per lot.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/city/city_house.h"
#include "game/city/city_manager.h"
#include "platform/core/game_object.h"
#include "platform/render/cull_group.h"
#include "platform/render/mesh_renderer.h"
#include "tests/game/houses/houses_world.h"

namespace {

using housestest::World;

// A street of `houses` completed levels (House_0 onwards), stored as the game stores it.
void StoreStreet(World& w, int houses) {
    for (int i = 0; i < houses; ++i)
        w.store->SetString("SPOT_" + std::to_string(i) + "HOUSE",
                           std::to_string(i + 1) + ",House_" + std::to_string(i) + "_Low,0,-1");
    w.store->SetInt("CITY_OCCUPIED_SPOTS", houses);
    w.store->SetInt("CITY_TOTAL_SPOTS", std::max(5, houses + 3));
    w.store->SetInt("CURRENT_LEVEL", houses + 1);
    w.store->SetInt("TUTORIAL_SHOWN", 1);
}

// Copies what `from` saved into `to`'s store, as the next start reads it.
void CopySaved(const std::vector<engine::PrefStore::Entry>& saved, World& to) {
    for (const auto& e : saved) {
        if (e.kind == engine::PrefStore::Kind::Int) to.store->SetInt(e.key, std::stoi(e.value));
        if (e.kind == engine::PrefStore::Kind::Text) to.store->SetString(e.key, e.value);
    }
}

// Starts the main scene on a stored street of `houses` (none: what the store holds already)
// and builds it whole.
CityManager* StartCity(World& w, int houses = 0) {
    if (houses > 0) StoreStreet(w, houses);
    if (!w.LoadMain()) return nullptr;
    w.Frames(2);
    CityManager* city = CityManager::Instance.get();
    if (city) city->FinishRebuild();
    w.Frame();
    return city;
}

// The piece of milestone m stands on the lot of house 5(m + 1), between it and the next lot,
// inside the box the lot is drawn (and culled) with.
void ExpectPlaced(CityManager& city, int m) {
    SCOPED_TRACE("milestone " + std::to_string(m));
    engine::GameObject* piece = city.TownPiece(m);
    ASSERT_NE(piece, nullptr);
    const int lot = 5 * (m + 1) - 1;
    CityHouse* spot = city.Spot(lot);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(piece->transform().parent(), &spot->transform());
    const float x = piece->transform().position().x;
    EXPECT_GT(x, spot->transform().position().x + 4.f) << "in the house's way";
    EXPECT_LT(x, spot->transform().position().x + CityManager::kSpotSpacing - 4.f)
        << "in the next house's way";
    auto* cull = spot->gameObject().GetComponent<engine::CullGroup>();
    ASSERT_NE(cull, nullptr);
    EXPECT_TRUE(cull->localBounds().Contains(piece->transform().localPosition));
    // Merged: the piece is a handful of objects however many parts it was made of.
    int objects = 0;
    for (const auto* t : piece->GetComponentsInChildren<engine::Transform>(true)) objects += t != nullptr;
    EXPECT_LE(objects, 3);
}

}  // namespace

TEST(TownPieces, EveryFifthHouseAddsAPieceThatIsThereAgainAfterARestart) {
    std::vector<std::string> names;
    std::vector<engine::PrefStore::Entry> saved;
    {
        World w;
        CityManager* city = StartCity(w, 16);
        ASSERT_NE(city, nullptr);
        ASSERT_EQ(city->TownPieceCount(), 3);  // houses 5, 10 and 15
        for (int m = 0; m < 3; ++m) {
            ExpectPlaced(*city, m);
            names.push_back(city->TownPiece(m)->name());
        }
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u)
            << "the same piece twice in a row";
        saved = w.store->List();
    }
    World next;
    CopySaved(saved, next);
    CityManager* city = StartCity(next);
    ASSERT_NE(city, nullptr);
    ASSERT_EQ(city->TownPieceCount(), 3);
    for (int m = 0; m < 3; ++m) {
        ExpectPlaced(*city, m);
        EXPECT_EQ(city->TownPiece(m)->name(), names[m]);
    }
}

// The templates come round again after the last one, and two copies of one template draw one
// merged mesh between them: a long street keeps one piece's geometry per template.
TEST(TownPieces, TheTemplatesComeRoundAgainSharingTheirGeometry) {
    World w;
    CityManager* city = StartCity(w, 25);
    ASSERT_NE(city, nullptr);
    ASSERT_EQ(city->TownPieceCount(), 5);
    const int kinds = static_cast<int>(city->townPiecePrefabs.size());
    ASSERT_GE(kinds, 3);
    ASSERT_LT(kinds, 5);
    engine::GameObject* first = city->TownPiece(0);
    engine::GameObject* again = city->TownPiece(kinds);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->name(), again->name());
    auto meshes = [](const engine::GameObject& g) {
        std::vector<const engine::Mesh*> out;
        for (const auto* r : g.GetComponentsInChildren<engine::MeshRenderer>(true)) out.push_back(r->mesh());
        return out;
    };
    ASSERT_FALSE(meshes(*first).empty());
    EXPECT_EQ(meshes(*first), meshes(*again));
}

TEST(TownPieces, AResetTakesThemAwayWithTheHouses) {
    World w;
    CityManager* city = StartCity(w, 10);
    ASSERT_NE(city, nullptr);
    ASSERT_EQ(city->TownPieceCount(), 2);
    const engine::Ref<engine::GameObject> first(city->TownPiece(0));
    city->ResetGameCycle();
    w.Frame();
    EXPECT_EQ(city->TownPieceCount(), 0);
    EXPECT_FALSE(first) << "the piece stays in the street";
    // Nothing of them was stored: the next start of the reset street has none either.
    World next;
    CopySaved(w.store->List(), next);
    CityManager* again = StartCity(next);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->TownPieceCount(), 0);
}

TEST(TownPieces, TheFifthHouseCompletedInPlayRaisesItsPieceAsItRises) {
    World w;
    CityManager* city = StartCity(w, 4);
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->TownPieceCount(), 0);
    w.store->SetInt("5_0_0", 1);
    House* level = w.Create("Houses/House_4");
    ASSERT_NE(level, nullptr);
    level->Initialize(5);
    city->SaveHouseToCity(level);
    EXPECT_EQ(city->TownPieceCount(), 0) << "before its house stands on the lot";
    city->SpawnHouseInCity(level, /*instant=*/false);
    ASSERT_EQ(city->TownPieceCount(), 1);
    ExpectPlaced(*city, 0);
    engine::GameObject* piece = city->TownPiece(0);
    EXPECT_LT(piece->transform().localScale.y, 0.01f) << "there before the house has risen";
    w.For(CityManager::kHouseRiseSeconds + 1.5);
    EXPECT_EQ(piece->transform().localScale, engine::Vec3(1));
}
