#include "game/city/city_manager.h"

#include "game/makeover/house.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

void CityManager::Awake() {
    Instance = this;
}

void CityManager::SaveHouseToCity(House*) {}

void CityManager::SpawnHouseInCity(House* house, bool) {
    if (house) engine::Scene::Destroy(&house->gameObject());
}

void CityManager::Reflect(engine::TypeBuilder<CityManager>&) {}

TINTTOWN_COMPONENT(CityManager);
