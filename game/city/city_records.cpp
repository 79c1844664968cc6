// CityManager's side of the preference store: the rebuild of the street from its spot records,
// the record writes of the vault tick, the occupied and total counts and the quit time.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/city/city_house.h"
#include "game/city/city_manager.h"
#include "game/city/spot_record.h"
#include "game/makeover/house.h"
#include "game/makeover/player_pref_keys.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/services/local_clock.h"
#include "platform/services/pref_store.h"

namespace {

engine::PrefStore* Store() {
    return engine::PrefStore::Current();
}

// The record text for a log line: saved data may be anything, so keep it short.
std::string Quoted(std::string_view text) {
    constexpr size_t kMax = 80;
    std::string out = "\"";
    out.append(text.substr(0, kMax));
    if (text.size() > kMax) out += "...";
    return out + "\"";
}

bool HasRecord(const engine::PrefStore& store, int64_t i) {
    return i >= 0 && i < std::numeric_limits<int>::max() &&
           store.HasKey(PlayerPrefKeys::CityHouseKey(static_cast<int>(i)));
}

// The highest spot index below `bound` that has a record key, -1 for none. Probed downwards from
// the bound (a sound save has its last record just below it) for as many keys as the store
// holds, then found in one pass over the keys (a damaged count may name a billion spots).
int64_t LastRecordBelow(const engine::PrefStore& store, int64_t bound) {
    const int64_t probes = static_cast<int64_t>(store.KeyCount()) + 1;
    for (int64_t i = bound - 1; i >= 0 && i >= bound - probes; --i)
        if (HasRecord(store, i)) return i;
    if (bound - probes < 0) return -1;
    int64_t last = -1;
    const std::string_view prefix = PlayerPrefKeys::CityHousePrefix,
                           postfix = PlayerPrefKeys::CityHousePostfix;
    store.ForEachKey([&](std::string_view key) {
        if (key.size() <= prefix.size() + postfix.size() || !key.starts_with(prefix) ||
            !key.ends_with(postfix))
            return;
        const std::string_view digits =
            key.substr(prefix.size(), key.size() - prefix.size() - postfix.size());
        int i = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
        // Only the key CityHouseKey(i) writes: no sign, no leading zero.
        if (error != std::errc() || end != digits.data() + digits.size() || i < 0 ||
            (digits.size() > 1 && digits[0] == '0'))
            return;
        if (i < bound) last = std::max<int64_t>(last, i);
    });
    return last;
}

}  // namespace

// ---- writing ----

void CityManager::StoreSpotRecord(const std::string& key, int houseId, std::string_view houseName,
                                  float vault, int upgradeIndex) {
    engine::PrefStore* store = Store();
    if (!store) return;
    SpotRecord::Write(recordText, houseId, houseName, vault, upgradeIndex);
    store->SetString(key, recordText);
}

void CityManager::WriteSpotRecord(int i, float vault) {
    if (i < 0 || i >= static_cast<int>(lots.size())) return;
    Lot& lot = lots[i];
    lot.recordDue = false;
    if (lot.stored) StoreSpotRecord(lot.key, lot.houseId, lot.houseName, vault, lot.upgradeIndex);
}

void CityManager::WriteDueRecords(int limit) {
    const int n = static_cast<int>(lots.size());
    for (int k = 0; k < n && limit > 0; ++k) {
        const int i = (recordCursor + k) % n;
        if (!lots[i].recordDue) continue;
        WriteSpotRecord(i, lots[i].vault);
        --limit;
        if (limit == 0) recordCursor = (i + 1) % n;
    }
}

void CityManager::StoreQuitTime() {
    // Into a kept buffer: the running game stores it every few seconds and with each tick.
    if (engine::PrefStore* store = Store()) {
        engine::LocalClock::FormatInto(engine::LocalClock::Now(), quitTimeText);
        store->SetString(PlayerPrefKeys::ApplicationQuitPauseTime, quitTimeText);
    }
}

// ---- reading ----

int CityManager::SecondsAway() const {
    engine::PrefStore* store = Store();
    const int64_t now = engine::LocalClock::Now();
    if (!store) return 0;
    std::string text =
        store->GetString(PlayerPrefKeys::ApplicationQuitPauseTime, engine::LocalClock::Format(now));
    std::optional<int64_t> then = engine::LocalClock::Parse(text);
    if (!then)
        return engine::Fail(
            *this,
            "the stored quit time " + Quoted(text) + " is not a date and time; no time away is counted", 0);
    int64_t seconds = now - *then;
    // Decades either way are a broken clock, not time away; kept in range of the vault maths.
    constexpr int64_t kLimit = 1'000'000'000;
    if (seconds > kLimit) seconds = kLimit;
    if (seconds < -kLimit) seconds = -kLimit;
    return static_cast<int>(seconds);
}

int CityManager::StoredTotalSpots() const {
    engine::PrefStore* store = Store();
    return store ? store->GetInt(PlayerPrefKeys::CityTotalSpots, SpotCount()) : SpotCount();
}

int CityManager::CheckedTotalSpots(int stored) {
    engine::PrefStore* store = Store();
    const int scene = SpotCount();
    if (!store) return scene;
    // The level only grows, and each level adds at most one house: spots past the level's reach
    // are damage. A level that is no level is worked out by the level flow; 1 bounds it here.
    int level = store->GetInt(PlayerPrefKeys::CurrentLevel, 1);
    if (level < 1 || level == std::numeric_limits<int>::max()) level = 1;
    // The records that exist keep their spots: those up to the level's reach, and on past it
    // while they go on (a level below its houses is raised by the level flow).
    const int64_t looked =
        std::min<int64_t>(int64_t{level} + kSpotsAddedAtOnce,
                          std::max({int64_t{stored}, int64_t{scene},
                                    int64_t{store->GetInt(PlayerPrefKeys::CityOccupiedSpots, 0)}}));
    // Past `looked`, the records count on while they follow each other without a gap.
    int64_t records = LastRecordBelow(*store, looked) + 1;
    if (HasRecord(*store, looked))
        for (records = looked + 1; HasRecord(*store, records);) ++records;
    // House ids are level numbers: the newest house's id is a level already played.
    int64_t played = std::max<int64_t>(level, records + 1);
    if (records > 0)
        if (auto newest = SpotRecord::Parse(
                store->GetString(PlayerPrefKeys::CityHouseKey(static_cast<int>(records - 1)))))
            played = std::max<int64_t>(played, int64_t{newest->houseId} + 1);
    const int64_t reach = std::max<int64_t>(scene, played + kSpotsAddedAtOnce);
    const int64_t least = std::max<int64_t>(scene, records);
    const int64_t most = std::max(reach, least);
    const int64_t total = std::clamp<int64_t>(stored, least, most);
    if (total == stored) return stored;
    engine::Log::Error(
        engine::ErrorPrefix(*this) +
        engine::Format("{0} = {1} cannot be right with {2} spots in the scene, {3} spot records "
                       "and {4} = {5}; set to {6}",
                       {PlayerPrefKeys::CityTotalSpots, engine::ToText(stored), engine::ToText(scene),
                        engine::ToText(static_cast<int>(records)), PlayerPrefKeys::CurrentLevel,
                        engine::ToText(level), engine::ToText(static_cast<int>(total))}));
    store->SetInt(PlayerPrefKeys::CityTotalSpots, static_cast<int>(total));
    return static_cast<int>(total);
}

int CityManager::CheckedOccupiedSpots(int stored) {
    const int total = SpotCount();
    engine::PrefStore* store = Store();
    // Anything stored under a spot's key keeps that spot: a count below it (missing, of another
    // kind, or too small) would have the next completed house written over it.
    const int last = store ? static_cast<int>(LastRecordBelow(*store, total)) : -1;
    if (stored >= 0 && stored <= total && stored > last) return stored;
    const std::string problem =
        stored < 0 || stored > total
            ? "cannot be right with " + engine::ToText(total) + " spots"
            : "leaves the record " + PlayerPrefKeys::CityHouseKey(last) + " uncounted";
    engine::Log::Error(engine::ErrorPrefix(*this) +
                       engine::Format("{0} = {1} {2}; set to {3}",
                                      {PlayerPrefKeys::CityOccupiedSpots, engine::ToText(stored), problem,
                                       engine::ToText(last + 1)}));
    if (store) store->SetInt(PlayerPrefKeys::CityOccupiedSpots, last + 1);
    return last + 1;
}

void CityManager::LoadHouses() {
    engine::PrefStore* store = Store();
    occupiedSpots = CheckedOccupiedSpots(store ? store->GetInt(PlayerPrefKeys::CityOccupiedSpots, 0) : 0);
    rebuiltSpots = 0;
    lotsRead = 0;
    // Every lot exists from the start, its numbers read within the first frames; the spots and
    // houses come in over the next frames.
    lots.resize(static_cast<size_t>(std::max(occupiedSpots, 0)));
    // The first batch of the rebuild runs here, a smaller one (the rest of the scene starts in
    // this frame too), the rest a batch a frame.
    RebuildBatch(kSpotsMadePerFrame / 4, kLotsReadPerFrame / 2);
    if (Rebuilding()) StartRoutine(RebuildingStreet());
}

void CityManager::RebuildBatch(int spots, int readWorth) {
    MakeSpotsUpTo(std::min(static_cast<int>(cityHouses.size()) + spots, SpotsMadeAtStart()));
    ReadLotsUpTo(lotsRead + readWorth, readWorth);
    // Only lots already read: building one reads it, and its template may be a frame's load.
    for (int k = 0; k < kHousesRebuiltPerFrame && rebuiltSpots < occupiedSpots && rebuiltSpots < lotsRead;
         ++k)
        RebuildNextSpot();
}

void CityManager::ReadLotsUpTo(int count, int worth) {
    const int n = std::min(count, static_cast<int>(lots.size()));
    while (lotsRead < n) {
        const int loads = templateLoads;
        // A lot whose template is not loaded yet waits for the next frame once the frame's worth
        // has no room for a load.
        if (!ReadLot(lotsRead, worth < 0 || worth >= kTemplateLoadWorth)) return;
        ++lotsRead;
        if (worth < 0) continue;
        worth -= 1 + (templateLoads - loads) * kTemplateLoadWorth;
        if (worth <= 0) return;
    }
}

engine::FrameRoutine CityManager::RebuildingStreet() {
    while (Rebuilding()) {
        co_await engine::NextFrame{};
        RebuildBatch(kSpotsMadePerFrame, kLotsReadPerFrame);
    }
}

void CityManager::FinishRebuild() {
    MakeSpotsUpTo(SpotCount());
    ReadLotsUpTo(static_cast<int>(lots.size()));
    while (rebuiltSpots < occupiedSpots) RebuildNextSpot();
}

void CityManager::RebuildNextSpot() {
    BuildLot(rebuiltSpots++);
}

bool CityManager::ReadLot(int i, bool mayLoad) {
    Lot& lot = lots[i];
    if (lot.key.empty())
        lot.key = PlayerPrefKeys::CityHouseKey(i);  // made as the lot is read, not all at start
    engine::PrefStore* store = Store();
    const std::string text = store ? store->GetString(lot.key) : std::string();
    std::optional<SpotRecord> record = SpotRecord::Parse(text);
    if (record && !mayLoad) {
        const std::string twin = record->houseName + kLowDetailSuffix;
        const bool named = record->houseName.find(kLowDetailSuffix) != std::string::npos;
        const std::string& wanted = !named && TemplateExists(twin) ? twin : record->houseName;
        const auto it = templates.find(wanted);
        if (it == templates.end() || !it->second.loaded) return false;
    }
    if (!record) {
        return engine::Fail(
            *this,
            engine::Format("spot {0} ({1}) holds no house record: {2}; skipped",
                           {engine::ToText(i), lot.key, text.empty() ? "missing" : Quoted(text)}),
            true);
    }
    lot.houseId = record->houseId;
    const House* house = nullptr;
    // A record keeps the level's full template only until the first tick rewrites it with the
    // city copy's: a kill in between must not change the house on the lot for good.
    const std::string twin = record->houseName + kLowDetailSuffix;
    if (record->houseName.find(kLowDetailSuffix) == std::string::npos && TemplateExists(twin)) {
        house = TemplateHouse(twin);
        if (house)
            engine::Log::Info(engine::Format("spot {0} ({1}) names {2}; it shows its low-detail twin {3}",
                                             {engine::ToText(i), lot.key, record->houseName, twin}));
    }
    if (!house) house = TemplateHouse(record->houseName);
    if (!house) {
        return engine::Fail(
            *this,
            engine::Format("spot {0} ({1}): the house template {2} could not be loaded; skipped",
                           {engine::ToText(i), lot.key, kHousesPath + record->houseName}),
            true);
    }
    lot.stored = true;
    lot.houseName = house->gameObject().name();
    lot.vault = record->vault;
    lot.upgradeIndex = record->upgradeIndex;
    lot.value = CheckLot(i, *house, house->StoredValue(record->houseId));
    return true;
}

bool CityManager::TemplateExists(const std::string& name) {
    auto [it, added] = templates.try_emplace(name);
    if (added) {
        engine::ResourceLoader* loader = engine::ResourceLoader::Current();
        it->second.exists = loader && loader->Exists(kHousesPath + name, typeid(engine::Prefab));
    }
    return it->second.exists;
}

const House* CityManager::TemplateHouse(const std::string& name) {
    // Loaded once and kept; its house is read, never built, here.
    auto [it, added] = templates.try_emplace(name);
    Template& t = it->second;
    if (!t.loaded) {
        t.loaded = true;
        engine::ResourceLoader* loader = engine::ResourceLoader::Current();
        t.prefab = loader ? loader->Load<engine::Prefab>(kHousesPath + name) : nullptr;
        if (t.prefab) ++templateLoads;  // a missing one costs a look, not a load
        if (added) t.exists = t.prefab != nullptr;
    }
    return t.prefab && t.prefab->root ? t.prefab->root->GetComponent<House>() : nullptr;
}

void CityManager::BuildLot(int i) {
    if (lots[i].built) return;
    MakeSpotsUpTo(i + 1);  // the spot it stands on, and those before it
    ReadLotsUpTo(i + 1);
    Lot& lot = lots[i];
    lot.built = true;
    CityHouse* spot = Spot(i);
    House* house =
        lot.stored ? CreateHouse(lot.houseName, lot.houseId, spot ? &spot->transform() : nullptr) : nullptr;
    if (!house) {
        lot.stored = false;  // never rewritten: the record stays as it is
        if (spot) spot->ShowEmptySite();
        return;
    }
    lot.house = house;
    const int u = lot.upgradeIndex;  // as CheckLot left it
    house->SetHouseValue(house->GetHouseValue() + kValuePerUpgrade * static_cast<float>(u + 1));
    lot.value = house->GetHouseValue();
    if (spot) {
        spot->InitializeHouse(i, lot.value, house->GetUpgrades(), u, GetUpgradeCost(i, u + 1),
                              /*loading=*/true);
        // The vault as the ticks until now have filled it.
        spot->UpdateProgressBar(static_cast<int>(std::floor(lot.vault)));
        townPieces.Place(i, spot->transform(), townPiecePrefabs, /*growing=*/false);
    }
}

float CityManager::CheckLot(int i, const House& house, float choicesValue) {
    Lot& lot = lots[i];
    const std::string& key = lot.key;
    float& vault = lot.vault;
    int& upgradeIndex = lot.upgradeIndex;
    bool healed = false;
    // The house sells no upgrade past its last model: a higher index would add value it never had.
    const int last = static_cast<int>(house.GetUpgrades().size()) - 1;
    if (upgradeIndex > last) {
        engine::Log::Error(engine::ErrorPrefix(*this) +
                           engine::Format("spot {0} ({1}): the upgrade index {2} is past the last of the {3} "
                                          "upgrades of {4}; lowered to {5}",
                                          {engine::ToText(i), key, engine::ToText(upgradeIndex),
                                           engine::ToText(last + 1), lot.houseName, engine::ToText(last)}));
        upgradeIndex = last;
        healed = true;
    }
    const float value = choicesValue + kValuePerUpgrade * static_cast<float>(upgradeIndex + 1);
    // A vault fills up to the house's value and never past it.
    if (vault > value) {
        engine::Log::Error(
            engine::ErrorPrefix(*this) +
            engine::Format("spot {0} ({1}): the vault {2} is above the house's value {3}; "
                           "lowered to it",
                           {engine::ToText(i), key, engine::ToText(vault), engine::ToText(value)}));
        vault = value;
        healed = true;
    }
    if (healed) StoreSpotRecord(key, lot.houseId, lot.houseName, vault, upgradeIndex);
    return value;
}
