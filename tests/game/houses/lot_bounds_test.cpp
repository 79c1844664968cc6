// The render list skips a city lot whose drawn box is out of view, so that box must hold
// everything a lot shows: each shipped house template and its low-detail twin with every upgrade
// on, at rest and at the start of its rise, and the spot template's own pieces with the site and
// the ground at both ends of their moves.
#include <gtest/gtest.h>

#include <string>

#include "game/city/city_house.h"
#include "game/city/city_manager.h"
#include "game/makeover/house.h"
#include "platform/render/mesh_renderer.h"
#include "tests/game/houses/houses_world.h"

namespace {

using engine::Bounds;
using engine::GameObject;
using engine::Vec3;

const Bounds kLot(CityManager::kSpotDrawnCenter, CityManager::kSpotDrawnSize);

// The first renderer box below `root` that leaves the lot's box, or "" when all stay inside.
std::string Outside(GameObject& root) {
    for (engine::MeshRenderer* r :
         root.GetComponentsInChildren<engine::MeshRenderer>(/*includeInactive=*/true)) {
        const Bounds b = r->bounds();
        const Vec3 lo = b.min() - kLot.min(), hi = kLot.max() - b.max();
        if (lo.x < 0 || lo.y < 0 || lo.z < 0 || hi.x < 0 || hi.y < 0 || hi.z < 0)
            return r->gameObject().name();
    }
    return "";
}

TEST(LotBounds, EveryShippedHouseWithAllItsUpgradesStaysInsideItsLot) {
    for (int k = 0; k < 50; ++k) {
        const std::string base = "House_" + std::to_string(k);
        for (const std::string& name : {base, base + "_Low"}) {
            housestest::World w;
            auto prefab = w.Template("Houses/" + name);
            ASSERT_TRUE(prefab && prefab->root) << name;
            GameObject* house = w.e.scene().Instantiate(*prefab->root);
            for (const auto& model : house->GetComponent<House>()->GetUpgrades())
                if (model) model->SetActive(true);
            for (float y : {CityManager::kHouseRiseStartY, 0.f}) {
                house->transform().localPosition = Vec3(0, y, 0);
                EXPECT_EQ(Outside(*house), "") << name << " at height " << y;
            }
        }
    }
}

TEST(LotBounds, TheSpotsOwnPiecesStayInsideAtBothEndsOfTheirMoves) {
    housestest::World w;
    for (const char* path : {"Spots/CitySpot", "Spots/ConstructionGround"}) {
        auto prefab = w.Template(path);
        ASSERT_TRUE(prefab && prefab->root) << path;
        GameObject* g = w.e.scene().Instantiate(*prefab->root);
        EXPECT_EQ(Outside(*g), "") << path;
        if (std::string(path) == "Spots/ConstructionGround")
            for (Vec3 p : {CityHouse::kConstructionStartPos, CityHouse::kConstructionEndPos}) {
                g->transform().localPosition = p;
                EXPECT_EQ(Outside(*g), "") << path << " moved";
            }
        if (GameObject* ground = g->FindChild("BuildingGround"))
            for (Vec3 p : {CityHouse::kGroundStartPos, CityHouse::kGroundEndPos}) {
                ground->transform().localPosition = p;
                EXPECT_EQ(Outside(*g), "") << "BuildingGround moved";
            }
    }
}

}  // namespace
