#include "game/city/street_merge.h"

#include <string>
#include <vector>

#include "game/city/city_house.h"
#include "game/makeover/house.h"
#include "platform/core/game_object.h"
#include "platform/render/cull_group.h"
#include "platform/render/static_merge.h"

void MergeSpotPieces(CityHouse& spot, engine::Vec3 drawnCenter, engine::Vec3 drawnSize) {
    std::vector<const engine::GameObject*> keep;
    for (const auto& t : {spot.constructionGround, spot.buildingGround})
        if (t) keep.push_back(&t->gameObject());
    for (const auto& child : spot.gameObject().Children())
        if (child->GetComponent<House>()) keep.push_back(child.get());
    engine::MergeStaticPieces(spot.gameObject(), keep, "CitySpot");
    if (!spot.gameObject().GetComponent<engine::CullGroup>()) {
        auto* group = spot.gameObject().AddComponent<engine::CullGroup>();
        group->center = drawnCenter;
        group->size = drawnSize;
    }
}

void MergeHousePieces(House& house) {
    std::vector<const engine::GameObject*> keep;
    for (const auto& model : house.GetUpgrades())
        if (model) keep.push_back(model.get());
    for (const auto& t : house.spawnedStaticObjectsByScale)
        if (t) keep.push_back(&t->gameObject());
    const std::string name = house.GetName();
    engine::MergeStaticPieces(house.gameObject(), keep, name);
    for (const auto& model : house.GetUpgrades())
        if (model) engine::MergeStaticPieces(*model, {}, name + "/" + model->name());
}
