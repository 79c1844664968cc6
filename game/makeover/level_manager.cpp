#include "game/makeover/level_manager.h"

#include <algorithm>

#include "casual_kit/consumables/consumables_manager.h"
#include "game/ambient/rotator.h"
#include "game/camera/main_camera_controller.h"
#include "game/city/city_manager.h"
#include "game/city/spot_record.h"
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
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/input/input.h"
#include "platform/render/sprite.h"
#include "platform/services/analytics_kit.h"
#include "platform/services/pref_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_element_group.h"
#include "platform/ui/ui_sound_player.h"
#include "utilities/helpers/yielders.h"

using ZCasualGameKit::ConsumablesManager;

namespace {

// The sound fields are optional: an empty clip plays nothing. SetText and Show treat missing
// labels and panels the same way, so callers pass scene references unchecked.
void Play(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (clip) engine::UiSoundPlayer::Instance()->PlayOneShot(clip, volume);
}

void SetText(engine::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}

void Show(engine::UiPanel* panel, bool visible) {
    if (panel) panel->ChangeVisibility(visible);
}

void LogEvent(std::string_view what) {
    engine::Log::Info(engine::Format("<color=yellow> LogEvent {0}</color>", {what}));
}

}  // namespace

void LevelManager::Awake() {
    Instance = this;
    LevelFlow::Instance = this;
}

ZUtilities::ZCameraView* LevelManager::SelectedObjectView() const {
    CustomizableObject* selected = GetCurrentSelectedObject();
    return selected ? selected->GetZCamView() : nullptr;
}

void LevelManager::Start() {
    SettleHouses();
    currentLevelNumber = ReadLevel();
    SetLevelText();

    eventListeners.Add(FacadeActivated.AddListener([this](int i) { OnFacadeActivate(i); }));
    eventListeners.Add(FacadeCompleted.AddListener([this](int i) { OnFacadeComplete(i); }));
    eventListeners.Add(HouseCompleted.AddListener([this] { OnHouseComplete(); }));
    eventListeners.Add(HouseActivated.AddListener([this] { OnHouseActivate(); }));
    eventListeners.Add(ObjectSelected.AddListener(
        [this](CustomizableObject* obj, int i) { SetCurrentActiveObject(obj, i); }));
    eventListeners.Add(ActivationDeferred.AddListener([this](Facade* facade) { pendingFacade = facade; }));
    if (MainCameraController* cam = MainCameraController::Instance.get()) {
        eventListeners.Add(cam->OnPaintViewShow.AddListener([this] { OnPaintViewShow(); }));
        eventListeners.Add(cam->OnCityShow.AddListener([this] { OnCityShow(); }));
        cam->objectView = [self = engine::Ref<LevelManager>(this)] {
            const LevelManager* level = self.get();
            return level ? level->SelectedObjectView() : nullptr;
        };
    } else {
        engine::Log::Error(engine::ErrorPrefix(*this) + "no MainCameraController in the scene");
    }

    ResetHouseRotator();
    LoadHouse();
}

void LevelManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        // The street has no selection panel to buy through.
        if (!selectedObject || cityShown) return;
        // Goes through the same two methods as the panel, so the coins are paid here too. If the
        // object is already bought, the first call returns early and the second finds index -1 and
        // buys nothing.
        SelectCustomization(kShortcutSlot);
        PurchaseCustomization();
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Alpha1)) {
        if (ConsumablesManager* coins = ConsumablesManager::Instance.get())
            coins->AddUnits(kCoinsId, static_cast<float>(kShortcutCoins), nullptr, /*disableAnimation=*/true,
                            /*hidden=*/false);
    }
}

std::string LevelManager::HouseTemplateName(int levelNumber) const {
    if (housesCount < 1)
        return engine::Fail(*this, "housesCount must be at least 1, got " + engine::ToText(housesCount),
                            std::string());
    // A non-negative index even for a level number below 1 read from damaged saved data.
    int k = ((levelNumber - 1) % housesCount + housesCount) % housesCount;
    return kHouseNamePrefix + engine::ToText(k);
}

std::string LevelManager::LevelHouse(int levelNumber) const {
    engine::PrefStore* store = engine::PrefStore::Current();
    if (!store) return HouseTemplateName(levelNumber);
    const std::string key = PlayerPrefKeys::LevelHouseKey(levelNumber);
    if (std::optional<engine::PrefStore::Entry> e = store->Find(key)) {
        // Saved data names a resource: only a template name of digits, and one that exists.
        const std::string& stored = e->value;
        const bool low =
            stored.size() > 4 && stored.compare(stored.size() - 4, 4, CityManager::kLowDetailSuffix) == 0;
        engine::ResourceLoader* loader = engine::ResourceLoader::Current();
        if (e->kind == engine::PrefStore::Kind::Text && IsHouseTemplateName(stored) && !low && loader &&
            loader->Exists(housesResourcesPath + "/" + stored, typeid(engine::Prefab)))
            return stored;
        engine::Log::Error(engine::ErrorPrefix(*this) +
                           engine::Format("{0} = \"{1}\" is not a house template; "
                                          "level {2} plays the house of its number",
                                          {key, stored, engine::ToText(levelNumber)}));
    } else {
        bool started = false;
        // A choice key of this level, "<level>_<facade>_<object>", is probed for, not searched for
        // among the keys: the store of a long street holds a hundred thousand, and this runs at
        // every level. Houses have a few facades of a few objects; the probe covers far more.
        for (int f = 0; f < kProbedFacades && !started; ++f)
            for (int o = 0; o < kProbedObjects && !started; ++o) {
                const std::optional<engine::PrefStore::Entry> entry =
                    store->Find(PlayerPrefKeys::CustomizationKey(levelNumber, f, o));
                started = entry && entry->kind == engine::PrefStore::Kind::Int;
            }
        // With five templates or fewer the old mapping is the mapping (or there is no House_4).
        if (started && housesCount > kFiveHouseGameCount) {
            const int k =
                ((levelNumber - 1) % kFiveHouseGameCount + kFiveHouseGameCount) % kFiveHouseGameCount;
            std::string old = kHouseNamePrefix + engine::ToText(k);
            engine::Log::Info("LevelManager: level " + engine::ToText(levelNumber) +
                              " was started with five house templates; it keeps " + old);
            store->SetString(key, old);
            return old;
        }
    }
    std::string name = HouseTemplateName(levelNumber);
    if (!name.empty()) store->SetString(key, name);
    return name;
}

void LevelManager::LoadHouse() {
    SetText(customizationName.get(), "");
    // One house per level: a second request while the template loads would create two.
    if (loadingHouse) return;
    std::string name = LevelHouse(currentLevelNumber);
    if (name.empty()) return;
    loadingHouse = StartRoutine(C_LoadHouseAsync(std::move(name)));
}

engine::FrameRoutine LevelManager::C_LoadHouseAsync(std::string houseName) {
    engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    if (!loader) co_return engine::Fail(*this, "no resource loader to load " + houseName);
    std::shared_ptr<engine::ResourceRequest> request =
        loader->LoadAsync<engine::Prefab>(housesResourcesPath + "/" + houseName);
    co_await *request;

    auto prefab = request->As<engine::Prefab>();
    if (!prefab || !prefab->root)
        co_return engine::Fail(*this, "the house template " + request->path() + " could not be loaded");
    // A finished house still waiting for its hand-over to the city keeps the holder.
    if (currentHouse)
        co_return engine::Fail(*this, "'" + currentHouse->gameObject().name() +
                                          "' is still the level's house; " + houseName + " is not loaded");
    engine::GameObject* created = engine::Scene::Current()->Instantiate(*prefab->root, houseHolder.get());
    House* house = created ? created->GetComponent<House>() : nullptr;
    if (!house) {
        if (created) engine::Scene::Destroy(created);
        co_return engine::Fail(*this, "the template " + request->path() + " has no House component");
    }
    currentHouse = house;
    // Said at once for the whole house, not only when the player reaches the short object.
    std::vector<std::string> shortObjects;
    CheckSlotsOf(*created, request->path() + ".json: ", shortObjects);
    for (const std::string& line : shortObjects) engine::Log::Error(line);
    house->Initialize(currentLevelNumber);
    house->SpawnWithAnimation();

    if (engine::AnalyticsKit* analytics = engine::AnalyticsKit::Current())
        analytics->LevelStarted(currentLevelNumber);
    LogEvent("LevelStarted: " + engine::ToText(currentLevelNumber));
}

// Empty on purpose: the level flow listens to FacadeActivated and does nothing with it.
void LevelManager::OnFacadeActivate(int) {}

// Called by the event when the spawn animation ends, and again by OnPaintViewShow when the
// activation had to wait. Three outcomes are possible: put off, completed at once, or the first
// open facade offered.
void LevelManager::OnHouseActivate() {
    House* house = currentHouse.get();
    if (!house) return;
    // Nothing is framed or offered while the street shows: the house waits for the way back.
    if (cityShown) {
        houseActivationPending = true;
        return;
    }
    // Cleared before going on, or each return from the street would activate the house again and
    // ShowSelectionUIEG would keep refusing.
    houseActivationPending = false;
    if (house->IsCustomized()) {
        // Every object was bought before the level could advance (the game was closed in between):
        // the level completes now instead of waiting for a purchase that cannot come.
        engine::Log::Info("LevelManager: " + house->GetName() + " loaded complete; completing level " +
                          engine::ToText(currentLevelNumber));
        HouseCompleted.Invoke();
        return;
    }
    currentFacade = house->ActivateNextFacade();
    // The base turns with the house between facades.
    if (houseBase) houseBase->SetParent(&house->transform(), /*worldPositionStays=*/true);

    engine::PrefStore* store = engine::PrefStore::Current();
    // The stored flag makes the hint appear for one house only. It is written as soon as the hint
    // is shown, while hintPending brings it back within this run if the player visits the street
    // before choosing.
    if (store && store->GetInt(PlayerPrefKeys::TutorialShown, 0) == 0) {
        Show(tutorialUIE.get(), /*visible=*/true);
        hintPending = true;
        store->SetInt(PlayerPrefKeys::TutorialShown, 1);
    }
}

void LevelManager::SetCurrentActiveObject(CustomizableObject* obj, int objIndex) {
    if (!obj || selectedObject == obj) return;
    selectedObjectIndex = objIndex;
    selectedObject = obj;

    const std::vector<std::shared_ptr<Customization>>& choices = obj->GetCustomizations();
    for (size_t i = 0; i < selectionIMGS.size(); ++i) {
        const Customization* c = i < choices.size() ? choices[i].get() : nullptr;
        if (i < selectionPrices.size()) SetText(selectionPrices[i].get(), c ? engine::ToText(c->Price) : "");
        if (i < selectionValues.size()) SetText(selectionValues[i].get(), c ? engine::ToText(c->Value) : "");
        engine::Image* img = selectionIMGS[i].get();
        if (!img) continue;
        if (c && c->Icon) {
            img->color = engine::kWhite;
            img->sprite = c->Icon;
        } else {
            img->sprite = nullptr;
            img->color = c ? c->PaintColor : engine::kClear;
        }
    }
    // Said once per object: the player (or the built-in one) may come back to it again and again.
    if (choices.size() < selectionIMGS.size() &&
        std::find(shortageSaid.begin(), shortageSaid.end(), obj->id()) == shortageSaid.end()) {
        shortageSaid.push_back(obj->id());
        engine::Log::Error(SlotShortage(*obj, selectionIMGS.size()));
    }
    SetText(customizationName.get(), obj->GetDisplayName());
    if (!cityShown) Show(selectionUIEG.get(), /*visible=*/true);
}

void LevelManager::SelectCustomization(int customizationIndex) {
    CustomizableObject* obj = selectedObject.get();
    if (!obj || customizationIndex == selectedCustomizationIndex) return;
    // A bought object stays selected while the house turns or completes; a tap (or the Space
    // shortcut) must not re-arm the buy button for it.
    if (obj->IsCustomized()) return;
    if (customizationIndex < 0 || customizationIndex >= obj->CustomizationCount())
        return engine::Fail(*this, "no customization in slot " + engine::ToText(customizationIndex));
    if (tutorialUIE && tutorialUIE->isVisible()) tutorialUIE->ChangeVisibility(false);
    hintPending = false;
    Play(customizationSelectionSFX, kTapAndBuyVolume);

    SetFrameSprite(selectedFrame.get(), unselectedFrameSprite);
    selectedFrame = customizationIndex < static_cast<int>(frameIMGS.size()) ? frameIMGS[customizationIndex]
                                                                            : engine::Ref<engine::Image>();
    SetFrameSprite(selectedFrame.get(), selectedFrameSprite);

    selectedCustomization = obj->SelectCustomization(customizationIndex, /*immediate=*/false);
    selectedCustomizationIndex = customizationIndex;
    SetText(selectionPriceText.get(),
            selectedCustomization ? engine::ToText(selectedCustomization->Price) : "");
    Show(applyCustomizationBTN.get(), /*visible=*/true);
}

void LevelManager::PurchaseCustomization() {
    CustomizableObject* obj = selectedObject.get();
    Facade* facade = currentFacade.get();
    // Only reachable through the buy button, which shows once a customization is chosen.
    if (!obj || !facade || !selectedCustomization || selectedCustomizationIndex < 0) return;
    ConsumablesManager* coins = ConsumablesManager::Instance.get();
    if (!coins) return engine::Fail(*this, "no ConsumablesManager to pay with");
    if (!coins->DeductUnits(kCoinsId, static_cast<float>(selectedCustomization->Price),
                            /*displayOutOfUnitsUIEG=*/true, /*hidden=*/false))
        return;

    std::string parameter = engine::ToText(currentLevelNumber) + "_" +
                            engine::ToText(selectedObjectIndex + 1) + "_" +
                            engine::ToText(selectedCustomizationIndex + 1);
    if (engine::AnalyticsKit* analytics = engine::AnalyticsKit::Current())
        analytics->CustomEvent("customization_bought", {{"customization", parameter}});
    // "bough" (sic) beside the event "customization_bought": the game's own log text, kept on purpose.
    LogEvent("customization_bough: customization:" + parameter);

    engine::UiSoundPlayer::Instance()->PlayAnyOf(customizationBuySFX, kTapAndBuyVolume);

    selectedCustomizationIndex = -1;
    SetFrameSprite(selectedFrame.get(), unselectedFrameSprite);
    Show(applyCustomizationBTN.get(), /*visible=*/false);

    obj->ApplySelectedCustomization();
    facade->SaveCustomization(selectedObjectIndex);
    CustomizationPurchased.Invoke(selectedCustomization->Price);
    facade->SelectNextCustomizableObject();
}

void LevelManager::OnFacadeComplete(int facadeIndex) {
    // Closed during the turn; the panel opens again when an object of the next facade is selected.
    Show(selectionUIEG.get(), /*visible=*/false);
    House* house = currentHouse.get();
    if (!house) return;
    if (house->IsLastFacade(facadeIndex)) {
        // Must come before the event: it sums the house value that OnHouseComplete pays out and
        // the reward screen shows.
        house->FullyCustomized();
        HouseCompleted.Invoke();
    } else {
        // Turns to the house's current facade, which must already be the next one when
        // FacadeCompleted is raised.
        currentFacade = house->ActivateNextFacade();
    }
}

// Stores everything that must survive a quit right away and leaves the show to C_OnHouseComplete.
// Reached after the last purchase, or from OnHouseActivate for a house that was loaded complete.
void LevelManager::OnHouseComplete() {
    const int completed = currentLevelNumber;
    if (engine::AnalyticsKit* analytics = engine::AnalyticsKit::Current())
        analytics->LevelComplete(completed);
    LogEvent("LevelComplete: " + engine::ToText(completed));
    // The number advances now, but the label still shows the finished level until ContinueToCity
    // updates it.
    currentLevelNumber = completed + 1;
    if (CityBTN) CityBTN->SetActive(false);
    // The base was attached to the house for the turns. It goes back to the holder before the
    // house leaves for the city, so that it stays for the next level.
    if (houseBase) houseBase->SetParent(houseHolder.get(), /*worldPositionStays=*/true);
    // The reward is stored with the advanced level, in the same frame: a quit before its coin
    // animation must not keep the level and lose the coins. Only the animation waits.
    const float reward = currentHouse ? currentHouse->GetHouseValue() : 0.f;
    if (ConsumablesManager* coins = ConsumablesManager::Instance.get())
        coins->AddUnits(kCoinsId, reward, nullptr, /*disableAnimation=*/false, /*hidden=*/true);
    StartRoutine(C_OnHouseComplete(reward));
    if (engine::PrefStore* store = engine::PrefStore::Current())
        store->SetInt(PlayerPrefKeys::CurrentLevel, currentLevelNumber);
    if (CityManager* city = CityManager::Instance.get())
        city->SaveHouseToCity(currentHouse.get());
    else
        engine::Log::Error(engine::ErrorPrefix(*this) + "no CityManager to save the house to");
}

// The reward is passed in, so the animation shows the amount that was stored, whatever happens to
// the house during the wait.
engine::FrameRoutine LevelManager::C_OnHouseComplete(float reward) {
    if (MainCameraController* cam = MainCameraController::Instance.get())
        cam->StartRoutine(cam->SwitchingToPaintView(/*defaultView=*/true, kCompleteFramingSeconds,
                                                    /*showLoading=*/false, 0.f, nullptr));
    co_await ZUtilities::Yielders::GetWaitForSeconds(kDelayToReward);

    if (ConsumablesManager* coins = ConsumablesManager::Instance.get())
        coins->PlayIncreaseAnimation(kCoinsId, reward);
    co_await ZUtilities::Yielders::GetWaitForSeconds(kDelayToCompleteScreen);

    // The slow turn starts only with the complete screen; ResetHouseRotator ends it at the
    // hand-over.
    if (houseRotator) houseRotator->SetEnabled(true);
    Show(levelCompleteUIEG.get(), /*visible=*/true);
    Play(levelCompleteSFX, kLevelCompleteVolume);
}

void LevelManager::ContinueToCity() {
    Show(levelCompleteUIEG.get(), /*visible=*/false);
    MainCameraController* cam = MainCameraController::Instance.get();
    if (!cam) return engine::Fail(*this, "no MainCameraController to go to the city");
    engine::Ref<LevelManager> self(this);
    cam->StartRoutine(cam->SwitchingToCityView(0.f, [self] {
        LevelManager* level = self.get();
        if (!level) return;
        if (CityManager* city = CityManager::Instance.get())
            city->SpawnHouseInCity(level->currentHouse.get(), /*instant=*/false);
        level->SetLevelText();
        level->currentHouse.Reset();
        level->ResetHouseRotator();
    }));
}

void LevelManager::OnCityShow() {
    // Set before anything else can ask: from here on activations are put off and the selection
    // panel stays closed.
    cityShown = true;
    // The paint hint belongs to the paint view; it comes back there until the first slot tap.
    if (tutorialUIE && tutorialUIE->isVisible()) tutorialUIE->ChangeVisibility(false);
}

void LevelManager::OnPaintViewShow() {
    // Cleared first; OnHouseActivate below would otherwise see the street and put the activation
    // off again.
    cityShown = false;
    if (hintPending) Show(tutorialUIE.get(), /*visible=*/true);
    if (houseActivationPending) {
        OnHouseActivate();
    } else if (Facade* facade = pendingFacade.get()) {
        // Emptied before the facade is activated, because ShowSelectionUIEG refuses to open the
        // panel while a facade is pending.
        pendingFacade.Reset();
        facade->Activate();
    }
    // Back from the city in the middle of a level the house and its progress stay; a finished
    // house still waiting for its hand-over stays too, so no second house is loaded beside it.
    if (!currentHouse) LoadHouse();
}

void LevelManager::ShowSelectionUIEG() {
    // Only for an object waiting to be bought; a deferred activation shows the panel itself.
    if (!currentHouse || currentHouse->IsCustomized() || houseActivationPending || pendingFacade ||
        !selectedObject)
        return;
    Show(selectionUIEG.get(), /*visible=*/true);
}

House* LevelManager::GetCurrentHouse() const {
    return currentHouse.get();
}

Facade* LevelManager::GetCurrentFacade() const {
    return currentFacade.get();
}

// selectedObject still points to the last bought object when the house is complete, so null is
// returned then and no object appears to be waiting. While the house turns, the object bought last
// is still returned.
CustomizableObject* LevelManager::GetCurrentSelectedObject() const {
    if (!currentHouse || currentHouse->IsCustomized()) return nullptr;
    return selectedObject.get();
}

void LevelManager::SetLevelText() {
    SetText(levelText.get(), kLevelLabelPrefix + engine::ToText(currentLevelNumber));
}

// Switched off before it is straightened, so it does not turn on from there. The next house is
// created under the holder and expects it upright.
void LevelManager::ResetHouseRotator() {
    if (Rotator* r = houseRotator.get()) {
        r->SetEnabled(false);
        r->transform().SetRotation(engine::Identity());
    }
}

void LevelManager::SetFrameSprite(engine::Image* frame, const std::shared_ptr<engine::Sprite>& sprite) {
    if (frame) frame->sprite = sprite;
}

void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& t) {
    t.Field("housesCount", &LevelManager::housesCount)
        .Field("houseHolder", &LevelManager::houseHolder)
        .Field("houseBase", &LevelManager::houseBase)
        .Field("houseRotator", &LevelManager::houseRotator)
        .Field("housesResourcesPath", &LevelManager::housesResourcesPath)
        .Field("levelText", &LevelManager::levelText)
        .Field("selectionIMGS", &LevelManager::selectionIMGS)
        .Field("frameIMGS", &LevelManager::frameIMGS)
        .Field("unselectedFrameSprite", &LevelManager::unselectedFrameSprite)
        .Field("selectedFrameSprite", &LevelManager::selectedFrameSprite)
        .Field("selectionPrices", &LevelManager::selectionPrices)
        .Field("selectionValues", &LevelManager::selectionValues)
        .Field("customizationName", &LevelManager::customizationName)
        .Field("applyCustomizationBTN", &LevelManager::applyCustomizationBTN)
        .Field("levelCompleteUIEG", &LevelManager::levelCompleteUIEG)
        .Field("selectionUIEG", &LevelManager::selectionUIEG)
        .Field("CityBTN", &LevelManager::CityBTN)
        .Field("tutorialUIE", &LevelManager::tutorialUIE)
        .Field("selectionPriceText", &LevelManager::selectionPriceText)
        .Field("customizationSelectionSFX", &LevelManager::customizationSelectionSFX)
        .Field("levelCompleteSFX", &LevelManager::levelCompleteSFX)
        .Field("customizationBuySFX", &LevelManager::customizationBuySFX)
        .Operation("SelectCustomization", &LevelManager::SelectCustomization)
        .Operation("PurchaseCustomization", &LevelManager::PurchaseCustomization)
        .Operation("ContinueToCity", &LevelManager::ContinueToCity)
        .Operation("ShowSelectionUIEG", &LevelManager::ShowSelectionUIEG)
        .Event<engine::OwnedEvent<LevelFlow, int>>("FacadeActivated", &LevelManager::FacadeActivated)
        .Event<engine::OwnedEvent<LevelFlow, int>>("FacadeCompleted", &LevelManager::FacadeCompleted)
        .Event<engine::OwnedEvent<LevelFlow>>("HouseActivated", &LevelManager::HouseActivated)
        .Event("HouseCompleted", &LevelManager::HouseCompleted)
        .Event("CustomizationPurchased", &LevelManager::CustomizationPurchased);
}

TINTTOWN_COMPONENT(LevelManager);
