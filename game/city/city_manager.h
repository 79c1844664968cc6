// CityManager: the idle city's single component, reached through `Instance`. This is the seam
// between the makeover loop and the city: the level flow calls SaveHouseToCity when a house is
// complete and SpawnHouseInCity once the camera shows the city. For now the city keeps no spots,
// vaults or records; SpawnHouseInCity only destroys the level's house object (its city copy
// will take its place), so the level loop can run from one house to the next. It owns nothing.
#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

class House;

class CityManager : public engine::Component {
  public:
    static inline engine::Ref<CityManager> Instance;

    // Records the just-completed level house on the next free spot (nothing recorded yet).
    void SaveHouseToCity(House* house);
    // Moves the house's city copy onto its spot and destroys the level's house object.
    void SpawnHouseInCity(House* house, bool instant);

    void Awake() override;

    static void Reflect(engine::TypeBuilder<CityManager>& t);
};
