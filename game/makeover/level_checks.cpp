// What LevelManager checks before it plays: the scene's house values against the resource tree
// (for `validate`, and at start with a fall-back to what can be played) and the stored level.
#include <algorithm>
#include <limits>
#include <optional>

#include "game/city/spot_record.h"
#include "game/makeover/customizable_object.h"
#include "game/makeover/house_checks.h"
#include "game/makeover/level_manager.h"
#include "game/makeover/player_pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/data/data_checks.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/data/resource_path.h"
#include "platform/services/pref_store.h"

namespace {

constexpr const char* kDefaultHousesPath = "Houses";
constexpr int kMostTemplatesCounted = 100000;  // a bound on the look-ups, far above any game

// How many templates folder/House_0, House_1, ... exist without a gap, up to limit.
int CountTemplates(const engine::ResourceLoader& loader, const std::string& folder, int limit) {
    int k = 0;
    while (k < limit && loader.Exists(folder + "/House_" + engine::ToText(k), typeid(engine::Prefab))) ++k;
    return k;
}

const bool houseChecksRegistered = [] {
    engine::DataChecks::Register(
        typeid(LevelManager),
        [](const engine::Component& c, engine::ResourceLoader& loader, std::vector<std::string>& problems) {
            const auto& level = static_cast<const LevelManager&>(c);
            level.CheckHouses(loader, problems);
            level.CheckSlots(loader, problems);
            if (level.housesCount >= 1 &&
                !engine::ResourcePath::Join(loader.canonicalRootDir(), level.housesResourcesPath, "", nullptr)
                     .empty())
                HouseChecks::CheckHouses(loader, level.housesResourcesPath,
                                         std::min(level.housesCount, kMostTemplatesCounted), problems);
        });
    return true;
}();

}  // namespace

void LevelManager::CheckHouses(const engine::ResourceLoader& loader,
                               std::vector<std::string>& problems) const {
    const std::string prefix = engine::ErrorPrefix(*this);
    std::string why;
    if (engine::ResourcePath::Join(loader.canonicalRootDir(), housesResourcesPath, "", &why).empty()) {
        problems.push_back(prefix + "housesResourcesPath " +
                           engine::ResourcePath::Quote(housesResourcesPath) + " is refused: " + why);
        return;  // no folder to count templates in
    }
    if (housesCount < 1) {
        problems.push_back(prefix + "housesCount is " + engine::ToText(housesCount) +
                           ", but it must be at least 1");
        return;
    }
    const int limit = std::min(housesCount, kMostTemplatesCounted);
    const int found = CountTemplates(loader, housesResourcesPath, limit);
    if (found < housesCount)
        problems.push_back(prefix + "housesCount is " + engine::ToText(housesCount) +
                           ", but there is no template " + housesResourcesPath + "/House_" +
                           engine::ToText(found));
    // A finished house stands in the street in its _Low form: without one it would be missing there.
    for (int k = 0; k < found; ++k) {
        const std::string house = housesResourcesPath + "/House_" + engine::ToText(k);
        if (!loader.Exists(house + "_Low", typeid(engine::Prefab)))
            problems.push_back(prefix + "there is no template " + house + "_Low, the street's form of " +
                               house);
    }
}

std::string LevelManager::SlotShortage(const CustomizableObject& obj, size_t slots) {
    return engine::ErrorPrefix(obj) + engine::Format("offers {0} customizations for {1} slots",
                                                     {engine::ToText(obj.CustomizationCount()),
                                                      engine::ToText(static_cast<int>(slots))});
}

void LevelManager::CheckSlotsOf(const engine::GameObject& house, const std::string& filePrefix,
                                std::vector<std::string>& problems) const {
    const size_t slots = selectionIMGS.size();
    for (const CustomizableObject* obj : house.GetComponentsInChildren<CustomizableObject>(true))
        if (static_cast<size_t>(obj->CustomizationCount()) < slots)
            problems.push_back(filePrefix + SlotShortage(*obj, slots));
}

void LevelManager::CheckSlots(engine::ResourceLoader& loader, std::vector<std::string>& problems) const {
    std::string why;
    if (selectionIMGS.empty() || housesCount < 1 ||
        engine::ResourcePath::Join(loader.canonicalRootDir(), housesResourcesPath, "", &why).empty())
        return;
    const int found =
        CountTemplates(loader, housesResourcesPath, std::min(housesCount, kMostTemplatesCounted));
    for (int k = 0; k < found; ++k) {
        const std::string path = housesResourcesPath + "/" + kHouseNamePrefix + engine::ToText(k);
        if (auto prefab = loader.Load<engine::Prefab>(path); prefab && prefab->root)
            CheckSlotsOf(*prefab->root, path + ".json: ", problems);
    }
}

void LevelManager::SettleHouses() {
    const engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    if (!loader) return;
    std::vector<std::string> problems;
    CheckHouses(*loader, problems);
    if (problems.empty()) return;
    for (const std::string& line : problems) engine::Log::Error(line);
    std::string why;
    if (engine::ResourcePath::Join(loader->canonicalRootDir(), housesResourcesPath, "", &why).empty()) {
        housesResourcesPath = kDefaultHousesPath;
        engine::Log::Error(engine::ErrorPrefix(*this) + "the houses load from \"" + housesResourcesPath +
                           "\"");
    }
    // Only a count below 1 has no level-to-house mapping; a count above the templates keeps
    // its mapping (saved choices are keyed by it), and the levels without a template say so.
    if (housesCount >= 1) return;
    const int found = CountTemplates(*loader, housesResourcesPath, kMostTemplatesCounted);
    if (found >= 1) {
        housesCount = found;
        engine::Log::Error(engine::ErrorPrefix(*this) + "the levels take turns on the " +
                           engine::ToText(found) + " templates found, House_0 to House_" +
                           engine::ToText(found - 1));
    }
}

int LevelManager::ReadLevel() {
    engine::PrefStore* store = engine::PrefStore::Current();
    if (!store) return kDefaultLevel;
    const std::optional<engine::PrefStore::Entry> entry = store->Find(PlayerPrefKeys::CurrentLevel);
    std::optional<int> stored;
    if (entry && entry->kind == engine::PrefStore::Kind::Int) stored = engine::ParseInt(entry->value);
    if (stored && *stored >= 1 && *stored < std::numeric_limits<int>::max()) {
        // House ids are level numbers and grow along the street: a level at or below the newest
        // house in the city would complete that house again and pay its reward twice.
        const int newest = NewestHouseInCity(*store);
        if (*stored > newest) return *stored;
        const int raised = newest + 1;
        engine::Log::Error(engine::ErrorPrefix(*this) +
                           engine::Format("{0} = {1} is not past the newest house in the city, house {2}; "
                                          "playing level {3}",
                                          {PlayerPrefKeys::CurrentLevel, entry->value, engine::ToText(newest),
                                           engine::ToText(raised)}));
        store->SetInt(PlayerPrefKeys::CurrentLevel, raised);
        return raised;
    }

    const int worked = WorkOutLevel(*store);
    if (!entry && worked == kDefaultLevel) return kDefaultLevel;  // a fresh install
    const std::string what = entry ? engine::Format("{0} = \"{1}\" is not a level number",
                                                    {PlayerPrefKeys::CurrentLevel, entry->value})
                                   : std::string(PlayerPrefKeys::CurrentLevel) + " is missing";
    engine::Log::Error(engine::ErrorPrefix(*this) +
                       engine::Format("{0}; playing level {1}, worked out from the stored houses",
                                      {what, engine::ToText(worked)}));
    store->SetInt(PlayerPrefKeys::CurrentLevel, worked);
    return worked;
}

int LevelManager::NewestHouseInCity(const engine::PrefStore& store) {
    // The last counted spot holds the newest house: one look-up, not a walk over every key.
    const int occupied = store.GetInt(PlayerPrefKeys::CityOccupiedSpots, 0);
    if (occupied < 1) return 0;
    const std::optional<SpotRecord> record =
        SpotRecord::Parse(store.GetString(PlayerPrefKeys::CityHouseKey(occupied - 1)));
    return record && record->houseId < std::numeric_limits<int>::max() - 1 ? record->houseId : 0;
}

int LevelManager::WorkOutLevel(const engine::PrefStore& store) {
    // The level is the house in progress (the newest house with choices stored) or, when the
    // newest stored house stands in the city already, the one after it.
    int newestChoice = 0, newestInCity = 0;
    constexpr int kLargest = std::numeric_limits<int>::max() - 1;
    for (const engine::PrefStore::Entry& e : store.List()) {
        if (e.kind == engine::PrefStore::Kind::Text && e.key.rfind(PlayerPrefKeys::CityHousePrefix, 0) == 0) {
            if (auto record = SpotRecord::Parse(e.value); record && record->houseId < kLargest)
                newestInCity = std::max(newestInCity, record->houseId);
            continue;
        }
        if (e.kind != engine::PrefStore::Kind::Int) continue;
        const size_t a = e.key.find('_');
        const size_t b = a == std::string::npos ? a : e.key.find('_', a + 1);
        if (b == std::string::npos || e.key.find('_', b + 1) != std::string::npos) continue;
        auto id = engine::ParseInt(std::string_view(e.key).substr(0, a));
        auto facade = engine::ParseInt(std::string_view(e.key).substr(a + 1, b - a - 1));
        auto object = engine::ParseInt(std::string_view(e.key).substr(b + 1));
        if (id && facade && object && *id >= 1 && *id < kLargest && *facade >= 0 && *object >= 0)
            newestChoice = std::max(newestChoice, *id);
    }
    return std::max({kDefaultLevel, newestChoice, newestInCity + 1});
}
