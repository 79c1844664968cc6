// CityManager: the idle half of the game, reached through `Instance`. It owns the row of spots
// (one CityHouse each, in street order; the list index is the spot index), places every
// completed house on the next spot, fills each house's vault over time up to the house's value
// (also for the time the game was closed or in the background), turns a vault into coins,
// sells upgrades, and keeps all of it in the preference store so the street is rebuilt at the
// next start. It switches the city scrolling on and off with the camera's city view.
//
// Spot records are saved data and read as outside input: a record that is missing, malformed
// or names anything but a house template is skipped with an error line and left as it is; the
// spot keeps its index and is never rewritten, so no intact record is ever overwritten. The
// record reading and writing (the rebuild, the vault tick's writes, the stored counts and quit
// time) is in city_records.cpp.
//
// It owns the city copies of the houses (children of their spots) and destroys them only on a
// reset; the level's own house is destroyed when its copy takes its place.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/city/site_signs.h"
#include "game/city/spot_ui_pool.h"
#include "game/city/town_pieces.h"
#include "game/makeover/house.h"
#include "platform/core/component.h"
#include "platform/core/connection.h"
#include "platform/core/listener_event.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"

class CityHouse;
class CityDragController;
namespace engine {
class AudioClip;
class GameObject;
class Prefab;
}  // namespace engine

class CityManager : public engine::Component {
  public:
    static inline engine::Ref<CityManager> Instance;

    static constexpr float kSpotSpacing = 18.36f;
    static constexpr int kSpotsAddedAtOnce = 3;
    static constexpr float kVaultTickDelay = 1.f;
    static constexpr float kVaultTickPeriod = 1.f;
    static constexpr float kValuePerUpgrade = 50.f;
    static constexpr float kUpgradeVolume = 0.2f;
    static constexpr float kCollectVolume = 0.8f;
    static constexpr float kHouseRiseStartY = -6.5f;
    static constexpr float kHouseRiseSeconds = 2.f;
    // A box, in a spot's space, around everything the lot and its house ever draw: the house
    // rising from below, its upgrades, the sinking site, the collect burst, the lot's road and
    // field. Neighbouring lots' boxes overlap; the render list skips a lot whose box is out of view.
    static constexpr engine::Vec3 kSpotDrawnCenter{0.f, 12.f, -4.f};
    static constexpr engine::Vec3 kSpotDrawnSize{kSpotSpacing + 8.f, 60.f, 44.f};
    static constexpr const char* kHousesPath = "Houses/";
    static constexpr const char* kLowDetailSuffix = "_Low";
    static constexpr const char* kCoinsId = "coins";
    // Seconds of play between two stores of the quit time while the game runs (it is also stored
    // with each change of the street): what a kill costs the next start's time away at most.
    static constexpr int kQuitTimeStorePeriod = 2;
    // Spot records the vault tick writes at most per tick, in turn along the street: a
    // street of a thousand houses would otherwise rewrite a thousand rows every second. The
    // rest wait for a later tick; pause and quit write every waiting record at once.
    static constexpr int kRecordsPerTick = 64;
    // The street is rebuilt at start this many houses a frame, the first of them within Start:
    // the game opens on the paint view, and a thousand houses at once would stall the first
    // frame. What is left is built at once before anything reads or changes the houses (the
    // first vault tick, a collect, an upgrade, a new house, a reset, the city view).
    static constexpr int kHousesRebuiltPerFrame = 16;
    // The stored street's added spots are made this many a frame at start, ahead of the houses
    // that stand on them, and its records read this many a frame (every lot's numbers are there
    // long before the first vault tick); whatever needs more of either makes or reads it at once.
    static constexpr int kSpotsMadePerFrame = 96;
    static constexpr int kLotsReadPerFrame = 500;
    // What loading a house template costs of a frame's record reading, in records: a load reads
    // and builds the template, a millisecond or two, and a street of every house type would
    // otherwise load fifty in its first frame.
    static constexpr int kTemplateLoadWorth = 200;
    // Spot UIs made at start for the spots the camera shows (one lot in portrait, a few in a
    // wide window); more are made only when more spots show at once.
    static constexpr int kSpotUIsAtStart = SpotUIPool::kMadeAtStart;

    // The upgrade with index n on spot h.
    static int GetUpgradeCost(int houseIndex, int upgradeIndex);

    // Records the just-completed level house on the next spot and prepares its city copy. A house
    // whose id the city already holds is not recorded twice.
    void SaveHouseToCity(House* house);
    // Moves the copy made by the last SaveHouseToCity onto its spot (at once or rising) and
    // destroys the level's house.
    void SpawnHouseInCity(House* house, bool instant);
    void ClaimHouseVault(int houseIndex);
    // The street's COLLECT ALL: every lot in turn through the same collect as its own button (each
    // vault floored, the fraction kept, its record written, its bar refreshed), paid as one gain
    // with one coin animation and one collect sound. Nothing happens when no vault holds a coin.
    void CollectAll();
    // The whole coins waiting in the vaults now.
    int CollectableCoins() const;
    // The town's worth: the sum of its houses' values.
    int TownWorth() const;
    // What the vaults that are not full earn in a minute (a full vault earns nothing until
    // collected).
    float IncomePerMinute() const;
    // Some vault is full: the street waits for a collect.
    bool AnyVaultFull() const;
    void UpgradeHouse(int houseIndex);
    // Deletes every lot's keys and forgets the lots within the call; the lots' objects (each
    // spot's site back, the houses and town pieces taken away) go kLotsResetPerFrame a frame, the
    // lots nearest the view first. A house saved meanwhile finishes them first.
    void ResetGameCycle();
    static constexpr int kLotsResetPerFrame = 64;
    // A reset's objects are still going, a batch a frame.
    bool Resetting() const { return !resetSteps.empty() || !resetPieces.empty(); }

    void Awake() override;
    void Start() override;
    // After the street and the camera moved: lends the spot UIs to the spots in view.
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // What the city holds now.
    int OccupiedSpots() const { return occupiedSpots; }
    // The street's spots, those not made yet included (Spot is none for them). The stored street's
    // spots are made at start up to six past the last house, a batch a frame; those past that
    // (a stored total that runs far ahead) are made only when a house needs them.
    int SpotCount() const { return static_cast<int>(cityHouses.size()) + spotsPending; }
    CityHouse* Spot(int index) const;
    House* HouseAt(int index) const;
    float Vault(int index) const;
    int UpgradeIndexOf(int index) const;
    int SecondsSinceLastQuit() const { return secondsSinceLastQuit; }
    // Vault ticks run so far.
    int VaultTicks() const { return vaultTicks; }
    House* CurrentCityHouse() const { return currentHouse.get(); }
    // A completed house is recorded but its copy is not on its spot yet.
    bool AwaitingPlacement() const { return awaitingPlacement; }
    // Stored houses are still being placed on their spots, a few each frame. Their numbers
    // (vault, upgrades, value) are all known from the start: the vault tick, a collect and a new
    // house need no house object; an upgrade builds its own lot first.
    bool Rebuilding() const {
        return rebuiltSpots < occupiedSpots || static_cast<int>(cityHouses.size()) < SpotsMadeAtStart();
    }
    // Places every stored house still waiting, now, and makes every stored spot (also those past
    // the ones the start makes).
    void FinishRebuild();
    // The town's pieces standing now (one for every fifth house built), and the one of
    // milestone m (0 for the fifth house); none for one not placed.
    int TownPieceCount() const { return townPieces.Count(); }
    // The sign lent to empty lot `index` ("Finish level N to build here"), none when it has
    // none, and the signs made so far (a few, however long the street).
    engine::GameObject* SiteSignOf(int index) const { return siteSigns.SignOf(index); }
    int SiteSignCount() const { return siteSigns.Count(); }
    engine::GameObject* TownPiece(int milestone) const { return townPieces.At(milestone); }
    // The merged houses kept to copy houses of the same looks from (one a look).
    int LooksKept() const { return static_cast<int>(looks.size()); }
    // The spot UIs made so far (lent or free).
    int SpotUICount() const { return spotUIs.Count(); }
    // Takes the spot UIs back from spots out of view and lends them to spots that came into it.
    void LendSpotUIs();
    // Whether the spots' UIs follow the street: on while the city view shows, off (the own ones
    // suspended, the lent ones taken back) while the paint view shows, which places no lot UI.
    // The camera's view events switch it; a street without the camera rig keeps it on.
    void ShowSpotUIs(bool shown);

    static void Reflect(engine::TypeBuilder<CityManager>& t);

    // Raised by the first vault tick after a start or resume with time away, with the seconds
    // away and what that tick added to the vaults (time away and the tick's own share); nothing
    // is collected.
    engine::ListenerEvent<int, float> OnTimeAwayEarned;
    // Raised when a completed house starts rising on its lot (not for one placed at once).
    engine::ListenerEvent<> OnHouseRising;
    // Raised after an upgrade was paid for and its model starts growing: the lot and the price.
    engine::ListenerEvent<int, int> OnHouseUpgraded;

    // Set by the scene.
    std::shared_ptr<engine::Prefab> cityHousePrefab;
    // The UI lent to spots made from cityHousePrefab, which carry none of their own.
    std::shared_ptr<engine::Prefab> spotUIPrefab;
    engine::Ref<engine::Transform> cityHousesParent;
    std::vector<engine::Ref<CityHouse>> cityHouses;
    engine::Ref<CityDragController> cityDragController;
    float fullRechargeTimeInSeconds = 300.f;
    std::vector<std::shared_ptr<engine::AudioClip>> houseUpgradeSFX;
    std::vector<std::shared_ptr<engine::AudioClip>> claimHouseVaultSFX;
    // The sign lent to the empty lots in view.
    std::shared_ptr<engine::Prefab> siteSignPrefab;
    // The pieces of the town every fifth house adds, taken in turn.
    std::vector<std::shared_ptr<engine::Prefab>> townPiecePrefabs;

  private:
    // Listeners on the camera controller's events, which can outlive this component.
    engine::Connections eventListeners;
    engine::Connections spotListeners;  // the spots' taps
    void LoadHouseSpots();
    void SpawnHouseSpots(int count);
    // Merges a spot's fixed pieces and listens to its collect and upgrade taps.
    void TakeSpot(CityHouse& spot);
    void IncreaseHousesSpots(int value);
    void LoadHouses();
    // Reads lot i's record and works out its house's value from the template, building nothing
    // (the record is skipped with an error line when damaged or its template cannot be loaded).
    // False, reading nothing, when `mayLoad` is not set and the lot's template is not loaded yet.
    bool ReadLot(int i, bool mayLoad = true);
    // The house of the template "Houses/<name>", as loaded (never in the scene); none when
    // there is no such template. Kept by name once loaded, so the lots of a type look it up once.
    const House* TemplateHouse(const std::string& name);
    // Whether "Houses/<name>" is a template, kept by name like the templates.
    bool TemplateExists(const std::string& name);
    // Builds lot i's house on its spot, or shows the empty site of a skipped record; once.
    void BuildLot(int i);
    // Builds the next lot the rebuild has not reached.
    void RebuildNextSpot();
    engine::FrameRoutine RebuildingStreet();
    // One frame's share of the rebuild: up to `spots` spots, records worth `readWorth` (a template
    // load counts kTemplateLoadWorth) and kHousesRebuiltPerFrame houses.
    void RebuildBatch(int spots, int readWorth);
    void IncreaseHousesVault();
    void OnCityShow();
    void OnCityHide();
    engine::FrameRoutine SpawningHouse(engine::Ref<House> house);

    int StoredTotalSpots() const;
    // The stored total held to what play can reach: at most the scene's spots or the stored level
    // + 3 (spots come three at a time when fewer than three are free), at least the scene's spots
    // and the records; a total outside is reported and stored back as the nearest of those.
    int CheckedTotalSpots(int stored);
    // As lot i's record is read, on its house's template: an upgrade index past the house's
    // models and then a vault above its value are lowered to them, reported and stored back.
    // Returns the value: `choicesValue` with the upgrades.
    float CheckLot(int i, const House& house, float choicesValue);
    // Lowers an occupied count that cannot be right to one past the last stored record.
    int CheckedOccupiedSpots(int stored);
    // Seconds from the stored quit or pause time to now; 0 with an error line when unreadable.
    int SecondsAway() const;
    void StoreQuitTime();
    // Loads "Houses/<name>" and creates it under `parent`, initialized with `id`; none on failure.
    House* CreateHouse(const std::string& name, int id, engine::Transform* parent);
    // A city copy never changes its looks once its saved skins are on: its plain pieces are merged
    // into one renderer (a few objects instead of some seventy), at once when no load is under way,
    // else once every load is in. Upgrade models merge on their own; pieces that grow in when the
    // house spawns are left as they are.
    // True when merged at once.
    bool MergeWhenSkinned(House& house);
    // The template's name and the choices lot `id` has stored: houses with the same key look alike.
    static std::string LookKey(const std::string& name, const House& model, int id);
    // Merged city copies, outside the scene (held as templates are), by look: a new house that looks like one
    // of them is copied from it. Kept for at most this many looks (a street's houses repeat a few hundred).
    static constexpr size_t kLooksKept = 512;
    std::unordered_map<std::string, std::shared_ptr<engine::Prefab>> looks;
    engine::FrameRoutine MergingWhenLoaded();
    // A record under `key`; WriteSpotRecord writes lot i's, with `vault`, and clears its due mark.
    void StoreSpotRecord(const std::string& key, int houseId, std::string_view houseName, float vault,
                         int upgradeIndex);
    void WriteSpotRecord(int i, float vault);
    // Writes up to `limit` records the vault tick changed, from where the last call stopped.
    void WriteDueRecords(int limit);
    SpotUIPool::Source SpotUISource() const;
    // Takes the whole coins out of lot i's vault (the fraction stays), writes its record and
    // empties its bar; 0 for a lot without a house or a coin.
    float TakeVault(int i);

    // What the city keeps of one occupied spot; lot i belongs to spot i.
    struct Lot {
        engine::Ref<House> house;  // none for a skipped record, and until the lot is built
        float vault = 0.f;
        int upgradeIndex = -1;
        int houseId = -1;        // -1 for a skipped spot
        std::string houseName;   // the city copy's template name, for its record
        std::string key;         // "SPOT_<i>HOUSE", made when the lot is read
        bool recordDue = false;  // the vault changed since the record was written
        bool stored = false;     // a sound record of a loadable house: counted, filled, saved
        bool built = false;      // its house stands on its spot (or its empty site shows)
        float value = 0.f;       // the house's value with its upgrades, known before it is built
    };
    const Lot* LotAt(int index) const;
    // The spot's bar shows: its own UI, or one lent to it.
    static bool ShowsBar(const CityHouse& spot);
    // The lot's house value: once built, the house holds it; before, its record gave it.
    static float LotValue(const Lot& lot) {
        const House* house = lot.house.get();
        return house ? house->GetHouseValue() : lot.value;
    }

    // Makes the stored spots still to come up to `count` spots in all / reads the lots' records
    // up to lot `count` (both at start, a batch a frame, or at once when needed).
    void MakeSpotsUpTo(int count);
    // `worth` >= 0 stops the reading once that many records are read, a template load counting
    // kTemplateLoadWorth.
    void ReadLotsUpTo(int count, int worth = -1);
    // The spots made at start: the scene's, and the stored ones up to six past the last house (as
    // many as play leaves free: three are added when fewer than three are).
    int SpotsMadeAtStart() const {
        return std::min(SpotCount(), std::max(occupiedSpots + 2 * kSpotsAddedAtOnce, sceneSpots));
    }
    int sceneSpots = 0;
    // A reset's object work still to do: each spot to empty with the house that stood on it.
    struct ResetStep {
        int spot = 0;
        engine::Ref<engine::GameObject> house;
    };
    std::vector<ResetStep> resetSteps;
    size_t resetDone = 0;
    std::vector<engine::Ref<engine::GameObject>> resetPieces;  // the town pieces it takes away
    engine::RoutineField resetting;                            // ResettingStreet
    void ResetSomeLots(int count);
    void FinishReset();
    engine::FrameRoutine ResettingStreet();
    int templateLoads = 0;  // templates loaded so far (TemplateHouse)
    struct Template {
        std::shared_ptr<engine::Prefab> prefab;  // none when there is no such template
        bool exists = false;                     // a file of that name is there
        bool loaded = false;                     // the load was tried
    };
    std::unordered_map<std::string, Template> templates;
    int spotsPending = 0;   // added spots of the stored street not made yet
    int vaultTicks = 0;     // vault ticks run so far
    int lotsRead = 0;       // lots whose records were read
    int occupiedSpots = 0;  // the lots' count once the street is loaded
    int rebuiltSpots = 0;   // stored spots placed so far by the rebuild
    std::vector<Lot> lots;
    int recordCursor = 0;      // where WriteDueRecords goes on
    std::string recordText;    // reused by every record write
    std::string quitTimeText;  // reused by every store of the quit time
    int secondsSinceLastQuit = 0;
    engine::Ref<House> currentHouse;
    bool awaitingPlacement = false;
    bool started = false;
    // The city view shows (or there is no camera rig to switch views): spot UIs are placed.
    bool streetShown = true;
    bool pausedNow = false;        // between a pause and its resume, also one before the start
    bool progressChanged = false;  // the street changed since the quit time was last stored
    double lastQuitTimeStored = -kQuitTimeStorePeriod;  // unscaled game time
    std::vector<engine::Ref<House>> housesToMerge;
    engine::RoutineField merging;  // MergingWhenLoaded
    SpotUIPool spotUIs;
    TownPieces townPieces;
    SiteSigns siteSigns;
};
