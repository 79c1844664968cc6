/*
 * Writes a street of completed houses into a preference store, using house types read once from
 * the game's own scene and prefabs. ReadGameStreet loads these with a temporary engine and loader,
 * Street caches the result, and StoreStreet cycles through the types to write the records.
 * StoreStreet leaves the commit to its caller.
 */
#include "support/street_store.h"

#include <filesystem>
#include <memory>
#include <string>

#include "game/city/city_manager.h"
#include "game/makeover/customizable_object.h"
#include "game/makeover/facade.h"
#include "game/makeover/house.h"
#include "game/makeover/level_manager.h"
#include "game/makeover/player_pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/data/scene_loader.h"
#include "platform/services/pref_store.h"

namespace bench {

namespace {

struct GameStreet {
    std::vector<HouseType> types;
    int sceneSpots = 0;
};

GameStreet ReadGameStreet() {
    GameStreet street;
    engine::LogCapture quiet;
    // No store while the scene stands: its hooks must neither read nor write the caller's.
    struct NoStore {
        // Read before the constructor body clears the current store. As noStore is declared ahead
        // of the loader and the engine, it is destroyed after them, so the scene's teardown also
        // runs without a store.
        engine::PrefStore* kept = engine::PrefStore::Current();
        NoStore() { engine::PrefStore::SetCurrent(nullptr); }
        ~NoStore() { engine::PrefStore::SetCurrent(kept); }
    } noStore;
    engine::ResourceLoader loader(std::filesystem::path(TINTTOWN_RESOURCES_DIR));
    // The scene is loaded only to read its level flow and city as the game sets them; no frame runs.
    auto eng = std::make_unique<engine::Engine>();
    if (!engine::SceneLoader::Load("Scenes/Main", eng->scene(), loader).loaded) return street;
    LevelManager* level = LevelManager::Instance.get();
    CityManager* city = CityManager::Instance.get();
    if (!level || !city || level->housesCount < 1) return street;
    street.sceneSpots = city->SpotCount();
    for (int l = 1; l <= level->housesCount; ++l) {
        HouseType type;
        type.name = level->HouseTemplateName(l) + CityManager::kLowDetailSuffix;
        auto prefab = loader.Load<engine::Prefab>(level->housesResourcesPath + "/" + type.name);
        House* house = prefab && prefab->root ? prefab->root->GetComponent<House>() : nullptr;
        // One unreadable template discards the types already read: a gap would shift every later
        // level onto the wrong house.
        if (!house) return {};
        for (Facade* facade : house->GetFacades()) {
            std::vector<int> counts;
            // A null facade keeps an empty list and a null object a count of 0, so positions still
            // match the facade and object indices used in the customization keys.
            for (int o = 0; facade && o < facade->ObjectCount(); ++o) {
                CustomizableObject* object = facade->GetObject(o);
                counts.push_back(object ? object->CustomizationCount() : 0);
            }
            type.choiceCounts.push_back(std::move(counts));
        }
        type.upgrades = static_cast<int>(house->GetUpgrades().size());
        street.types.push_back(std::move(type));
    }
    return street;
}

const GameStreet& Street() {
    // Read on the first call and kept for the life of the program, a failed read included.
    static const GameStreet street = ReadGameStreet();
    return street;
}

}  // namespace

const std::vector<HouseType>& GameHouseTypes() {
    return Street().types;
}

int StoredSpotCount(int houses) {
    int spots = Street().sceneSpots;
    // k houses stand before each pass, and spots are added when fewer than kSpotsAddedAtOnce are
    // free. With 5 scene spots and 3 added at once, k = 3 leaves 2 free and gives 8, then k = 6
    // gives 11.
    for (int k = 0; k < houses; ++k)
        if (spots - CityManager::kSpotsAddedAtOnce < k) spots += CityManager::kSpotsAddedAtOnce;
    return spots;
}

bool StoreStreet(engine::PrefStore& store, int houses) {
    const std::vector<HouseType>& types = GameHouseTypes();
    if (types.empty()) return false;
    store.SetInt(PlayerPrefKeys::CurrentLevel, houses + 1);
    store.SetInt(PlayerPrefKeys::CityTotalSpots, StoredSpotCount(houses));
    store.SetInt(PlayerPrefKeys::CityOccupiedSpots, houses);
    for (int i = 0; i < houses; ++i) {
        const int id = i + 1;  // the level number is the house id
        // The types repeat in level order: with 4 types, house id 5 (i = 4) gets types[0] again.
        const HouseType& type = types[static_cast<size_t>(i) % types.size()];
        // Upgrades bought on some, none on others; vaults at different fills.
        const int upgrade = type.upgrades > 0 ? i % (type.upgrades + 1) - 1 : -1;
        // Successive houses get 0, 7, 14, 21, 28, 35, then 42 % 40 = 2, so the fill stays within 0
        // to 39.
        const int vault = (i * 7) % 40;
        // The key takes the zero-based place in the street, while the record starts with the id.
        // An upgrade of -1 means none: with 2 upgrade models the houses cycle through -1, 0 and 1.
        store.SetString(PlayerPrefKeys::CityHouseKey(i), std::to_string(id) + "," + type.name + "," +
                                                             std::to_string(vault) + "," +
                                                             std::to_string(upgrade));
        // Choices vary by house and object yet are the same on each run: id 4, object 1 and 3
        // choices give 5 % 3 = 2. Objects without choices are skipped, which also avoids a modulo
        // by zero.
        for (size_t f = 0; f < type.choiceCounts.size(); ++f)
            for (size_t o = 0; o < type.choiceCounts[f].size(); ++o)
                if (const int n = type.choiceCounts[f][o]; n > 0)
                    store.SetInt(
                        PlayerPrefKeys::CustomizationKey(id, static_cast<int>(f), static_cast<int>(o)),
                        static_cast<int>((static_cast<size_t>(id) + o) % static_cast<size_t>(n)));
    }
    return true;
}

}  // namespace bench
