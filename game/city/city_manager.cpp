#include "game/city/city_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "casual_kit/consumables/consumables_manager.h"
#include "game/camera/main_camera_controller.h"
#include "game/city/city_drag_controller.h"
#include "game/city/city_house.h"
#include "game/city/street_merge.h"
#include "game/makeover/customizable_object.h"
#include "game/makeover/facade.h"
#include "game/makeover/house.h"
#include "game/makeover/player_pref_keys.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/timed_phase.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/services/analytics_kit.h"
#include "platform/services/pref_store.h"
#include "platform/ui/ui_sound_player.h"

using ZCasualGameKit::ConsumablesManager;

TINTTOWN_COMPONENT(CityManager);

namespace {

// May be null, so each use below checks it first; without a store the city runs on defaults and
// saves nothing.
engine::PrefStore* Store() {
    return engine::PrefStore::Current();
}

}  // namespace

void CityManager::Reflect(engine::TypeBuilder<CityManager>& t) {
    t.Field("cityHousePrefab", &CityManager::cityHousePrefab)
        .Field("spotUIPrefab", &CityManager::spotUIPrefab)
        .Field("siteSignPrefab", &CityManager::siteSignPrefab)
        .Field("cityHousesParent", &CityManager::cityHousesParent)
        .Field("cityHouses", &CityManager::cityHouses)
        .Field("cityDragController", &CityManager::cityDragController)
        .Field("fullRechargeTimeInSeconds", &CityManager::fullRechargeTimeInSeconds)
        .Field("houseUpgradeSFX", &CityManager::houseUpgradeSFX)
        .Field("claimHouseVaultSFX", &CityManager::claimHouseVaultSFX)
        .Field("townPieces", &CityManager::townPiecePrefabs)
        .Operation("ClaimHouseVault", &CityManager::ClaimHouseVault)
        .Operation("CollectAll", &CityManager::CollectAll)
        .Operation("UpgradeHouse", &CityManager::UpgradeHouse)
        .Operation("ResetGameCycle", &CityManager::ResetGameCycle);
}

// houseIndex is the spot's index, not the house id, and upgradeIndex is the upgrade about to be
// bought. On spot 2 the first upgrade (index 0) costs 200 + 0 + 10 = 210 and the second 220.
int CityManager::GetUpgradeCost(int houseIndex, int upgradeIndex) {
    return 100 * houseIndex + 10 * upgradeIndex + 10;
}

// ---- lifecycle ----

void CityManager::Awake() {
    Instance = this;
}

void CityManager::OnDestroy() {
    // Clears the shared pointer only if it still points here, so a manager that has already taken
    // over keeps its place.
    if (Instance.get() == this) Instance.Reset();
}

void CityManager::Start() {
    if (MainCameraController* cam = MainCameraController::Instance.get()) {
        eventListeners.Add(cam->OnCityShow.AddListener([this] { OnCityShow(); }));
        eventListeners.Add(cam->OnPaintViewShow.AddListener([this] { OnCityHide(); }));
    } else {
        engine::Log::Error(engine::ErrorPrefix(*this) + "no MainCameraController in the scene");
    }
    if (fullRechargeTimeInSeconds <= 0) {
        engine::Log::Error(engine::ErrorPrefix(*this) +
                           "fullRechargeTimeInSeconds must be above 0; using 300");
        fullRechargeTimeInSeconds = 300.f;
    }

    // The street scrolls only while it shows; its drag input listens from the start.
    if (CityDragController* drag = cityDragController.get()) drag->ConnectInput();
    OnCityHide();
    // A bare street without the camera rig is always in sight.
    if (!MainCameraController::Instance) ShowSpotUIs(true);
    secondsSinceLastQuit = SecondsAway();
    engine::Log::Info("TotalSeconds: " + engine::ToText(secondsSinceLastQuit));
    // A pause that came before the start is read from now on: the resume credits the rest.
    if (pausedNow) StoreQuitTime();
    LoadHouseSpots();
    LoadHouses();
    for (int i = occupiedSpots; i < static_cast<int>(cityHouses.size()); ++i)
        if (CityHouse* spot = Spot(i)) spot->ShowEmptySite();
    spotUIs.MakeFor(SpotUISource(), cityHouses, 0);
    engine::Ref<CityManager> self(this);
    InvokeRepeating(
        [self] {
            if (self) self->IncreaseHousesVault();
        },
        kVaultTickDelay, kVaultTickPeriod);
    started = true;
}

void CityManager::OnApplicationPause(bool paused) {
    if (paused) {
        pausedNow = true;
        // Before the start the stored quit time is not read yet: the start reads it, and stores
        // the time from which the resume credits.
        if (!started) return;
        WriteDueRecords(SpotCount());
        StoreQuitTime();
    } else if (pausedNow) {
        pausedNow = false;
        // Added: seconds still pending from the start (no tick yet) are not lost.
        if (started) secondsSinceLastQuit += SecondsAway();
    }
}

void CityManager::OnApplicationQuit() {
    // Closed before the start: the stored quit time was never read and is still owed.
    if (!started) return;
    WriteDueRecords(SpotCount());
    StoreQuitTime();
}

// ---- spots ----

void CityManager::LoadHouseSpots() {
    const int stored = CheckedTotalSpots(StoredTotalSpots());
    sceneSpots = SpotCount();
    for (int i = 0; i < SpotCount(); ++i)  // the scene's own spots; added ones merge as they come
        if (CityHouse* spot = Spot(i)) TakeSpot(*spot);
    for (int i = 0; i < SpotCount(); ++i)
        if (CityHouse* spot = Spot(i)) spot->SetSpotNumber(i + 1);
    // The added ones come over the first frames, a batch within Start (once the houses are counted).
    if (stored > SpotCount()) spotsPending = stored - SpotCount();
}

void CityManager::MakeSpotsUpTo(int count) {
    const int first = static_cast<int>(cityHouses.size());
    const int n = std::min(count - first, spotsPending);
    if (n <= 0) return;
    spotsPending -= n;
    SpawnHouseSpots(n);
    spotsPending = std::max(0, spotsPending);
}

void CityManager::TakeSpot(CityHouse& spot) {
    MergeSpotPieces(spot, kSpotDrawnCenter, kSpotDrawnSize);
    spotListeners.Add(spot.VaultCollected.AddListener([this](int i) { ClaimHouseVault(i); }));
    spotListeners.Add(spot.UpgradeRequested.AddListener([this](int i) { UpgradeHouse(i); }));
}

void CityManager::SpawnHouseSpots(int count) {
    if (count <= 0) return;
    if (!cityHousePrefab || !cityHousePrefab->root)
        return engine::Fail(*this, "no cityHousePrefab to add spots with");
    if (cityHouses.empty() || !cityHouses.back())
        return engine::Fail(*this, "the scene has no last spot to add spots after");
    engine::Vec3 p = cityHouses.back()->transform().localPosition;
    engine::Transform* parent =
        cityHousesParent ? cityHousesParent.get() : cityHouses.back()->transform().parent();
    engine::Scene* scene = engine::Scene::Current();
    for (int n = 0; n < count; ++n) {
        p.x += kSpotSpacing;
        engine::GameObject* created = scene ? scene->Instantiate(*cityHousePrefab->root, parent) : nullptr;
        CityHouse* spot = created ? created->GetComponent<CityHouse>() : nullptr;
        if (!spot) {
            if (created) engine::Scene::Destroy(created);
            return engine::Fail(*this, "the spot template has no CityHouse");
        }
        created->transform().localPosition = p;
        TakeSpot(*spot);
        cityHouses.emplace_back(spot);
        spot->SetSpotNumber(static_cast<int>(cityHouses.size()));
        // At start the city shows the site on the spots left empty once the houses are known.
        if (started && static_cast<int>(cityHouses.size()) > occupiedSpots) spot->ShowEmptySite();
    }
    spotUIs.MakeFor(SpotUISource(), cityHouses, static_cast<int>(cityHouses.size()) - count);
}

void CityManager::IncreaseHousesSpots(int value) {
    // The spots there are: the stored total was brought to them at start.
    if (engine::PrefStore* store = Store())
        store->SetInt(PlayerPrefKeys::CityTotalSpots, SpotCount() + value);
    // The new ones come after every stored one: after those not made yet, they wait with them.
    if (spotsPending > 0)
        spotsPending += value;
    else
        SpawnHouseSpots(value);
}

CityHouse* CityManager::Spot(int index) const {
    return index >= 0 && index < static_cast<int>(cityHouses.size()) ? cityHouses[index].get() : nullptr;
}

bool CityManager::ShowsBar(const CityHouse& spot) {
    return spot.HasOwnUI() || spot.BoundUI() != nullptr;
}

const CityManager::Lot* CityManager::LotAt(int index) const {
    return index >= 0 && index < static_cast<int>(lots.size()) ? &lots[index] : nullptr;
}

House* CityManager::HouseAt(int index) const {
    const Lot* lot = LotAt(index);
    return lot ? lot->house.get() : nullptr;
}

float CityManager::Vault(int index) const {
    const Lot* lot = LotAt(index);
    return lot ? lot->vault : 0.f;
}

int CityManager::UpgradeIndexOf(int index) const {
    const Lot* lot = LotAt(index);
    return lot ? lot->upgradeIndex : -1;
}

// ---- houses ----

std::string CityManager::LookKey(const std::string& name, const House& model, int id) {
    // The choices as Facade::LoadCustomizations reads them: each facade's up to its first open one.
    std::string key = name;
    engine::PrefStore* store = Store();
    char digits[16];
    for (int f = 0; f < model.FacadeCount(); ++f) {
        key += '|';
        const Facade* facade = model.GetFacade(f);
        for (int o = 0; facade && o < facade->ObjectCount(); ++o) {
            const CustomizableObject* obj = facade->GetObject(o);
            int v = store ? store->GetInt(PlayerPrefKeys::CustomizationKey(id, f, o), -1) : -1;
            if (!obj || v < 0 || v >= obj->CustomizationCount()) v = -1;
            key.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
            key += ',';
            if (v == -1) break;
        }
    }
    return key;
}

House* CityManager::CreateHouse(const std::string& name, int id, engine::Transform* parent) {
    engine::Scene* scene = engine::Scene::Current();
    const House* model = TemplateHouse(name);
    if (!scene || !model) return nullptr;
    std::string look = LookKey(name, *model, id);
    // A house that looks like one built before is copied from that one as it was merged: a
    // handful of objects instead of the template's seventy, with nothing to skin or merge again.
    if (auto it = looks.find(look); it != looks.end()) {
        engine::GameObject* created = scene->Instantiate(*it->second->root, parent);
        House* house = created ? created->GetComponent<House>() : nullptr;
        if (house) {
            house->SetID(id);
            return house;
        }
        if (created) engine::Scene::Destroy(created);
        return nullptr;
    }
    engine::GameObject* created = scene->Instantiate(model->gameObject(), parent);
    House* house = created ? created->GetComponent<House>() : nullptr;
    if (!house) {
        if (created) engine::Scene::Destroy(created);
        return nullptr;
    }
    house->Initialize(id);
    if (MergeWhenSkinned(*house) && looks.size() < kLooksKept) {
        auto kept = std::make_shared<engine::Prefab>();
        kept->root = engine::Scene::CloneDetached(*created);
        kept->root->SetName(model->gameObject().name());  // its copies are named after the template
        looks.emplace(std::move(look), std::move(kept));
    }
    return house;
}

bool CityManager::MergeWhenSkinned(House& house) {
    engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    if (loader && loader->PendingCount() == 0) {
        MergeHousePieces(house);
        return true;
    }
    // A skin still loading lands on the house's pieces: they stay until every load is in.
    housesToMerge.emplace_back(&house);
    if (!merging) merging = StartRoutine(MergingWhenLoaded());
    return false;
}

engine::FrameRoutine CityManager::MergingWhenLoaded() {
    for (;;) {
        co_await engine::NextFrame{};
        engine::ResourceLoader* loader = engine::ResourceLoader::Current();
        if (loader && loader->PendingCount() > 0) continue;
        // One frame more: the skins whose loads just came in are put on in the routines' turn.
        co_await engine::NextFrame{};
        // Asked again because new loads may have begun during the extra frame; if so, the whole
        // wait starts over.
        loader = engine::ResourceLoader::Current();
        if (loader && loader->PendingCount() > 0) continue;
        std::vector<engine::Ref<House>> due;
        // The list is emptied before merging, so a house queued meanwhile lands in a fresh list
        // without upsetting the loop, and the check below sends the routine round again for it.
        due.swap(housesToMerge);
        for (const auto& ref : due)
            if (House* house = ref.get()) MergeHousePieces(*house);
        if (housesToMerge.empty()) co_return;
    }
}

void CityManager::IncreaseHousesVault() {
    ++vaultTicks;
    ReadLotsUpTo(static_cast<int>(lots.size()));
    // Every lot's value is known from its record, built or not: the time away is credited to
    // every vault at this first tick without building the houses still to come.
    const float t = fullRechargeTimeInSeconds;
    const float s = static_cast<float>(secondsSinceLastQuit);
    float added = 0;
    for (int i = 0; i < occupiedSpots && i < static_cast<int>(lots.size()); ++i) {
        Lot& lot = lots[i];
        if (!lot.stored) continue;  // a skipped record stays as it was
        const float v = std::trunc(LotValue(lot));
        if (!(lot.vault < v)) continue;
        const float before = lot.vault;
        lot.vault = std::clamp(lot.vault + v / t * s + v / t, 0.f, v);
        added += lot.vault - before;
        // A lot still to be built shows its vault when it is, one without a bar when it gets one.
        if (CityHouse* spot = lot.built ? Spot(i) : nullptr; spot && ShowsBar(*spot))
            spot->UpdateProgressBar(static_cast<int>(std::floor(lot.vault)));
        lot.recordDue = true;
        progressChanged = true;
    }
    secondsSinceLastQuit = 0;
    WriteDueRecords(kRecordsPerTick);
    if (s > 0 && added > 0) OnTimeAwayEarned.Invoke(static_cast<int>(s), added);
}

void CityManager::SaveHouseToCity(House* house) {
    if (!house) return;
    FinishReset();                                // its spot may still show the reset's house
    ReadLotsUpTo(static_cast<int>(lots.size()));  // a house already on the street is not recorded twice
    const int id = house->GetID();
    for (int i = 0; i < static_cast<int>(lots.size()); ++i) {
        if (lots[i].houseId != id) continue;
        // Completed again after a restart that lost the level's advance: the city has it.
        engine::Log::Info(
            engine::Format("The house {0} is already on spot {1}", {engine::ToText(id), engine::ToText(i)}));
        currentHouse.Reset();
        awaitingPlacement = true;
        return;
    }
    const int k = occupiedSpots;
    if (SpotCount() - kSpotsAddedAtOnce < k) IncreaseHousesSpots(kSpotsAddedAtOnce);
    const std::string name = house->GetName();
    std::string key = PlayerPrefKeys::CityHouseKey(k);
    StoreSpotRecord(key, id, name, 0.f, -1);

    // Its spot and the three after it, should the stored street still be coming in.
    MakeSpotsUpTo(k + 1 + kSpotsAddedAtOnce);
    CityHouse* spot0 = Spot(0);
    House* copy = CreateHouse(name + kLowDetailSuffix, id, spot0 ? &spot0->transform() : nullptr);
    if (!copy) {
        engine::Log::Error(engine::ErrorPrefix(*this) + "no low-detail template " + name + kLowDetailSuffix +
                           "; the city shows " + name);
        copy = CreateHouse(name, id, spot0 ? &spot0->transform() : nullptr);
    }
    currentHouse = copy;
    if (CityHouse* spot = Spot(k)) {
        static const std::vector<engine::Ref<engine::GameObject>> kNoUpgrades;
        spot->InitializeHouse(k, copy ? copy->GetHouseValue() : 0.f, copy ? copy->GetUpgrades() : kNoUpgrades,
                              -1, GetUpgradeCost(k, 0), /*loading=*/false);
        spot->UpdateProgressBar(0);
    }
    lots.push_back(Lot{.house = copy,
                       .houseId = id,
                       .houseName = copy ? copy->GetName() : name,
                       .key = std::move(key),
                       .stored = copy != nullptr,
                       .built = true,
                       .value = copy ? copy->GetHouseValue() : 0.f});
    occupiedSpots = k + 1;  // built: a rebuild under way passes it by
    lotsRead = static_cast<int>(lots.size());
    if (engine::PrefStore* store = Store()) store->SetInt(PlayerPrefKeys::CityOccupiedSpots, occupiedSpots);
    awaitingPlacement = true;
    progressChanged = true;
}

void CityManager::SpawnHouseInCity(House* house, bool instant) {
    const int j = occupiedSpots - 1;
    if (SpotCount() < occupiedSpots) return;
    CityHouse* spot = Spot(j);
    if (!spot) return engine::Fail(engine::kWordForWord, "no empty house slots in city");
    awaitingPlacement = false;
    if (CityDragController* drag = cityDragController.get()) drag->SelectHouse(j);
    if (House* copy = currentHouse.get()) {
        copy->transform().SetParent(&spot->transform(), /*worldPositionStays=*/true);
        if (instant)
            copy->transform().localPosition = engine::Vec3(0, 0, 0);
        else {
            StartRoutine(SpawningHouse(currentHouse));
            OnHouseRising.Invoke();
        }
    }
    if (engine::GameObject* piece = townPieces.Place(j, spot->transform(), townPiecePrefabs, !instant);
        piece && !instant)
        StartRoutine(TownPieces::GrowingPiece(piece));
    if (house) engine::Scene::Destroy(&house->gameObject());
}

engine::FrameRoutine CityManager::SpawningHouse(engine::Ref<House> house) {
    if (CityHouse* spot = Spot(occupiedSpots - 1)) spot->ShowBuildingGround();
    const engine::Vec3 from(0, kHouseRiseStartY, 0), to(0, 0, 0);
    for (auto phase = engine::TimedPhase::Begin(kHouseRiseSeconds); phase.Running();
         co_await engine::NextFrame{}) {
        // ResetGameCycle can destroy the house while it rises, so the reference is tested again
        // after each frame.
        if (!house) co_return;
        house->transform().localPosition = from + (to - from) * phase.Clamped();
    }
    // The loop places the house only while the phase is running, so the exact end position is set
    // here.
    if (house) house->transform().localPosition = to;
}

// ---- spot UIs ----

SpotUIPool::Source CityManager::SpotUISource() const {
    // Without a set parent the UIs go beside the first spot, under the same object.
    engine::Transform* parent = cityHousesParent.get();
    if (!parent && !cityHouses.empty() && cityHouses.front())
        parent = cityHouses.front()->transform().parent();
    return {spotUIPrefab.get(), parent, this};
}

void CityManager::LateUpdate() {
    // The paint view places no lot UI: the street is out of sight.
    if (streetShown) LendSpotUIs();
    // A killed game never reaches its quit step: the quit time goes with the frame's progress
    // and every few seconds, so the next start credits only the time since. Not while paused:
    // the pause's time is what the resume reads.
    if (!started || pausedNow) return;
    const double now = engine::Time::unscaledTime();
    if (!progressChanged && now < lastQuitTimeStored + kQuitTimeStorePeriod) return;
    progressChanged = false;
    lastQuitTimeStored = now;
    StoreQuitTime();
}

void CityManager::ShowSpotUIs(bool shown) {
    streetShown = shown;
    if (!shown) spotUIs.ReleaseAll();
    if (!shown) siteSigns.ReleaseAll();
    for (const auto& ref : cityHouses)
        if (CityHouse* spot = ref.get(); spot && spot->HasOwnUI()) spot->SuspendOwnUI(!shown);
}

void CityManager::LendSpotUIs() {
    spotUIs.Lend(SpotUISource(), cityHouses);
    // A spot that just got its bar shows its vault as it is now: the vault tick and COLLECT ALL
    // redraw only the bars that show (a long street's vaults change every second).
    spotUIs.ForEachLent([this](CityHouse& spot) {
        const int i = spot.GetIndex();
        const Lot* lot = LotAt(i);
        if (lot && lot->built && lot->stored && Spot(i) == &spot)
            spot.UpdateProgressBar(static_cast<int>(std::floor(lot->vault)));
    });
    SiteSigns::Street street{.prefab = siteSignPrefab.get(),
                             .parent = SpotUISource().parent,
                             .spots = &cityHouses,
                             .occupied = occupiedSpots};
    if (engine::PrefStore* store = Store()) street.level = store->GetInt(PlayerPrefKeys::CurrentLevel, 1);
    if (const CityDragController* drag = cityDragController.get();
        drag && drag->cityHolder && drag->buildingDistance > 0)
        street.lotInView = (drag->cityHolder->localPosition.x - drag->minValue) / drag->buildingDistance;
    siteSigns.Lend(street);
}

void CityManager::ClaimHouseVault(int houseIndex) {
    ReadLotsUpTo(houseIndex + 1);
    const Lot* lot = LotAt(houseIndex);
    if (!lot || !lot->stored || lot->vault <= 0) return;
    engine::UiSoundPlayer::Instance()->PlayAnyOf(claimHouseVaultSFX, kCollectVolume);
    const float coins = TakeVault(houseIndex);
    if (ConsumablesManager* manager = ConsumablesManager::Instance.get())
        manager->AddUnits(kCoinsId, coins, nullptr, /*disableAnimation=*/false, /*hidden=*/false);
}

float CityManager::TakeVault(int i) {
    const Lot* lot = LotAt(i);
    if (!lot || !lot->stored) return 0.f;
    float& vault = lots[i].vault;
    if (vault <= 0) return 0.f;
    const float coins = std::floor(vault);
    vault -= coins;
    // The record says 0 while the fraction stays in memory, as the vault has always been saved.
    WriteSpotRecord(i, 0.f);
    progressChanged = true;
    return coins;
}

int CityManager::CollectableCoins() const {
    float coins = 0;
    for (int i = 0; i < occupiedSpots && i < static_cast<int>(lots.size()); ++i)
        if (lots[i].stored) coins += std::floor(std::max(lots[i].vault, 0.f));
    return static_cast<int>(coins);
}

int CityManager::TownWorth() const {
    float worth = 0;
    // Every lot's value is known from its record, built or not.
    for (int i = 0; i < occupiedSpots && i < static_cast<int>(lots.size()); ++i)
        if (lots[i].stored) worth += std::trunc(LotValue(lots[i]));
    return static_cast<int>(worth);
}

float CityManager::IncomePerMinute() const {
    if (!(fullRechargeTimeInSeconds > 0)) return 0.f;
    float perSecond = 0;
    for (int i = 0; i < occupiedSpots && i < static_cast<int>(lots.size()); ++i) {
        if (!lots[i].stored) continue;
        const float v = std::trunc(LotValue(lots[i]));
        if (lots[i].vault < v) perSecond += v / fullRechargeTimeInSeconds;
    }
    return perSecond * 60.f;
}

bool CityManager::AnyVaultFull() const {
    for (int i = 0; i < occupiedSpots && i < static_cast<int>(lots.size()); ++i) {
        const float v = lots[i].stored ? std::trunc(LotValue(lots[i])) : 0.f;
        if (v > 0 && lots[i].vault >= v) return true;
    }
    return false;
}

void CityManager::CollectAll() {
    ReadLotsUpTo(static_cast<int>(lots.size()));
    // Lots not built yet are paid out too; they show their empty vault when they are built.
    float coins = 0;
    for (int i = 0; i < occupiedSpots && i < static_cast<int>(lots.size()); ++i) {
        if (lots[i].vault < 1.f) continue;
        coins += TakeVault(i);
        // Only the bars that show now: the rest show the emptied vault when they get a bar.
        if (CityHouse* spot = lots[i].built ? Spot(i) : nullptr; spot && ShowsBar(*spot))
            spot->UpdateProgressBar(0);
    }
    if (coins <= 0) return;
    engine::UiSoundPlayer::Instance()->PlayAnyOf(claimHouseVaultSFX, kCollectVolume);
    if (ConsumablesManager* manager = ConsumablesManager::Instance.get())
        manager->AddUnits(kCoinsId, coins, nullptr, /*disableAnimation=*/false, /*hidden=*/false);
}

void CityManager::UpgradeHouse(int houseIndex) {
    const int h = houseIndex;
    if (LotAt(h)) BuildLot(h);  // the upgrade model it shows belongs to the house
    House* house = HouseAt(h);
    if (!house) return;
    const int u = lots[h].upgradeIndex;
    ConsumablesManager* manager = ConsumablesManager::Instance.get();
    if (!manager) return engine::Fail(*this, "no ConsumablesManager to pay the upgrade with");
    const int cost = GetUpgradeCost(h, u + 1);
    if (!manager->DeductUnits(kCoinsId, static_cast<float>(cost), /*displayOutOfUnitsUIEG=*/true,
                              /*hidden=*/false))
        return;
    if (engine::AnalyticsKit* analytics = engine::AnalyticsKit::Current())
        analytics->CustomEvent("house_upgraded", {{"houseName", engine::ToText(h + 1)}});
    engine::Log::Info("<color=yellow> LogEvent house_upgraded: " + engine::ToText(h + 1) + "</color>");
    engine::UiSoundPlayer::Instance()->PlayAnyOf(houseUpgradeSFX, kUpgradeVolume);
    house->SetHouseValue(house->GetHouseValue() + kValuePerUpgrade);
    lots[h].value = house->GetHouseValue();
    CityHouse* spot = Spot(h);
    if (spot) {
        spot->SetHouseVaule(house->GetHouseValue());
        spot->UpgradeHouse(u + 1, GetUpgradeCost(h, u + 2), /*instant=*/false);
    }
    lots[h].upgradeIndex = u + 1;
    WriteSpotRecord(h, lots[h].vault);
    progressChanged = true;
    OnHouseUpgraded.Invoke(h, cost);
}

void CityManager::OnCityShow() {
    ShowSpotUIs(true);
    if (CityDragController* drag = cityDragController.get()) {
        drag->SetNumberOfBuildings(occupiedSpots);
        drag->SetEnabled(true);
    }
}

void CityManager::OnCityHide() {
    ShowSpotUIs(false);
    if (CityDragController* drag = cityDragController.get()) drag->SetEnabled(false);
}

void CityManager::ResetGameCycle() {
    FinishReset();  // one still under way ends first
    ReadLotsUpTo(static_cast<int>(lots.size()));
    engine::PrefStore* store = Store();
    for (int i = 0; store && i < occupiedSpots && i < static_cast<int>(lots.size()); ++i)
        store->DeleteKey(lots[i].key);
    // Every key goes within the call; the lots' objects (a site back on each spot, the houses
    // taken away) go a batch a frame, those in view first, so a street of thousands never stalls.
    const int n = static_cast<int>(lots.size());
    int centre = 0;
    if (const CityDragController* drag = cityDragController.get();
        drag && drag->cityHolder && drag->buildingDistance > 0)
        centre = static_cast<int>(
            std::lround((drag->cityHolder->localPosition.x - drag->minValue) / drag->buildingDistance));
    centre = std::clamp(centre, 0, std::max(n - 1, 0));
    resetSteps.clear();
    resetDone = 0;
    for (int k = 0; k < 2 * n; ++k) {
        // centre, centre + 1, centre - 1, centre + 2, ...
        const int i = centre + (k % 2 == 0 ? k / 2 : -(k / 2 + 1));
        if (i < 0 || i >= n) continue;
        const Lot& lot = lots[i];
        // Through the template: a city copy keeps no facades once merged, and the rebuild may
        // not have reached the house yet.
        if (const House* model = lot.stored ? TemplateHouse(lot.houseName) : nullptr)
            model->DeleteStoredPrefs(lot.houseId);
        House* house = lot.house.get();
        resetSteps.push_back({i, house ? &house->gameObject() : nullptr});
    }
    if (store) store->DeleteKey(PlayerPrefKeys::CityOccupiedSpots);
    secondsSinceLastQuit = 0;
    occupiedSpots = 0;
    rebuiltSpots = 0;
    lots.clear();
    lotsRead = 0;
    recordCursor = 0;
    if (House* house = currentHouse.get()) engine::Scene::Destroy(&house->gameObject());
    currentHouse.Reset();
    awaitingPlacement = false;
    townPieces.Release(resetPieces);
    ResetSomeLots(kLotsResetPerFrame);
    if (resetDone < resetSteps.size() || !resetPieces.empty()) resetting = StartRoutine(ResettingStreet());
}

void CityManager::ResetSomeLots(int count) {
    for (int k = 0; k < count && resetDone < resetSteps.size(); ++k) {
        const ResetStep& step = resetSteps[resetDone++];
        if (CityHouse* spot = Spot(step.spot)) spot->ResetHouse();
        if (engine::GameObject* house = step.house.get()) engine::Scene::Destroy(house);
    }
    for (int k = 0; k < count && !resetPieces.empty(); ++k) {
        if (engine::GameObject* piece = resetPieces.back().get()) engine::Scene::Destroy(piece);
        resetPieces.pop_back();
    }
    if (resetDone < resetSteps.size()) return;
    resetSteps.clear();
    resetDone = 0;
}

void CityManager::FinishReset() {
    ResetSomeLots(std::numeric_limits<int>::max());
}

engine::FrameRoutine CityManager::ResettingStreet() {
    while (!resetSteps.empty() || !resetPieces.empty()) {
        co_await engine::NextFrame{};
        ResetSomeLots(kLotsResetPerFrame);
    }
}
