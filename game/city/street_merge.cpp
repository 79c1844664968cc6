#include "game/city/street_merge.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/city/city_house.h"
#include "game/makeover/customizable_object.h"
#include "game/makeover/facade.h"
#include "game/makeover/house.h"
#include "game/skinning/base_skinner.h"
#include "game/skinning/group_base_skinner.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/cull_group.h"
#include "platform/render/static_merge.h"

void MergeSpotPieces(CityHouse& spot, engine::Vec3 drawnCenter, engine::Vec3 drawnSize) {
    std::vector<const engine::GameObject*> keep;
    for (const auto& t : {spot.constructionGround, spot.buildingGround})
        if (t) keep.push_back(&t->gameObject());
    for (const auto& child : spot.gameObject().Children())
        if (child->GetComponent<House>()) keep.push_back(child.get());
    engine::MergeStaticPieces(spot.gameObject(), keep, "CitySpot", engine::MergeInto::Root);
    // The ground rises as a whole when a house comes: it draws its own pieces.
    if (spot.buildingGround)
        engine::MergeStaticPieces(spot.buildingGround->gameObject(), {}, "CitySpot/BuildingGround",
                                  engine::MergeInto::Root);
    if (!spot.gameObject().GetComponent<engine::CullGroup>()) {
        auto* group = spot.gameObject().AddComponent<engine::CullGroup>();
        group->center = drawnCenter;
        group->size = drawnSize;
    }
}

namespace {

// What makes a house over: its facades, its objects' choices and the skinners that put them on.
bool MakeoverPart(const engine::Component& c) {
    return dynamic_cast<const Facade*>(&c) || dynamic_cast<const CustomizableObject*>(&c) ||
           dynamic_cast<const BaseSkinner*>(&c) || dynamic_cast<const GroupBaseSkinner*>(&c);
}

// Removes, bottom up, the objects below `g` that hold nothing but their transform and makeover
// parts once their children are gone; `keep` and what is below it stay.
void DropMakeoverParts(engine::GameObject& g, const std::vector<const engine::GameObject*>& keep) {
    engine::Scene* scene = g.scene();
    const auto& children = g.Children();
    for (size_t i = children.size(); i-- > 0;) {
        engine::GameObject& child = *children[i];
        if (std::find(keep.begin(), keep.end(), &child) != keep.end()) continue;
        DropMakeoverParts(child, keep);
        if (!child.Children().empty()) continue;
        bool bare = true;
        for (const auto& c : child.Components())
            bare = bare && (c.get() == &child.transform() || MakeoverPart(*c));
        if (bare && scene) scene->DestroyImmediate(&child);
    }
}

}  // namespace

void MergeHousePieces(House& house) {
    std::vector<const engine::GameObject*> keep;
    for (const auto& model : house.GetUpgrades())
        if (model) keep.push_back(model.get());
    for (const auto& t : house.spawnedStaticObjectsByScale)
        if (t) keep.push_back(&t->gameObject());
    const std::string name = house.GetName();
    engine::MergeStaticPieces(house.gameObject(), keep, name, engine::MergeInto::Root);
    for (const auto& model : house.GetUpgrades())
        if (model) engine::MergeStaticPieces(*model, {}, name + "/" + model->name(), engine::MergeInto::Root);
    // A city copy is never made over again: its value and looks are set, so its facades, objects
    // and skinners would only cost memory on every lot of a long street (its stored choices are
    // deleted through its template on a reset).
    DropMakeoverParts(house.gameObject(), keep);
    house.facades.clear();
}
