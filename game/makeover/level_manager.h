// LevelManager: the one component that runs the makeover loop. It reads the level number before
// the first frame, loads the level's house template ("House_" + (level - 1) mod housesCount),
// fills the selection panel with the selected object's customizations, previews the tapped one,
// takes its price in coins on purchase, and moves on object by object and facade by facade.
// When the house is complete it raises the level number, saves the house into the city,
// rewards the house value in coins and shows the level-complete screen; on continue it hands
// the house to the city and loads the next house when the camera is back at the paint view.
//
// It owns nothing: the level's house is created under `houseHolder` and destroyed by the city;
// every UI piece is a scene object referenced by a checked handle. Other parts reach it through
// `Instance` (set at creation); the house and its facades report to it as the LevelFlow, whose
// events it listens to, and the camera asks it for the selected object's view through the hook
// it sets on the camera. The events are public so scene data may listen too; only the level
// flow raises them.
// The checks of its scene values and of the stored level are in level_checks.cpp.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/makeover/customization.h"
#include "game/makeover/level_flow.h"
#include "platform/core/component.h"
#include "platform/core/connection.h"
#include "platform/core/listener_event.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

class House;
class Facade;
class CustomizableObject;
class Rotator;
namespace ZUtilities {
class ZCameraView;
}
namespace engine {
class AudioClip;
class PrefStore;
class ResourceLoader;
class Image;
class Sprite;
class Text;
class UIElement;
class UIElementGroup;
}  // namespace engine

class LevelManager : public LevelFlow {
  public:
    static inline engine::Ref<LevelManager> Instance;

    static constexpr int kDefaultLevel = 1;
    static constexpr const char* kHouseNamePrefix = "House_";
    static constexpr const char* kLevelLabelPrefix = "LEVEL ";
    static constexpr const char* kCoinsId = "coins";
    static constexpr float kTapAndBuyVolume = 0.2f;
    static constexpr float kLevelCompleteVolume = 0.3f;
    static constexpr float kCompleteFramingSeconds = 1.f;
    static constexpr float kDelayToReward = 1.f;
    static constexpr float kDelayToCompleteScreen = 2.f;
    static constexpr int kShortcutSlot = 2;
    static constexpr int kShortcutCoins = 1000;

    // Selects `obj` and fills the panel with its customizations (the flow's ObjectSelected).
    void SetCurrentActiveObject(CustomizableObject* obj, int objIndex);
    // The view framing the object waiting to be bought; none when no object waits. The camera
    // frames it on the way back from the street.
    ZUtilities::ZCameraView* SelectedObjectView() const;
    // Slot button i: previews customization i of the selected object.
    void SelectCustomization(int customizationIndex);
    // Buy button: pays for the previewed customization, keeps and saves it, moves on.
    void PurchaseCustomization();
    // Continue button of the level-complete screen.
    void ContinueToCity();
    void ShowSelectionUIEG();
    // None when no house is loaded or the house is complete.
    CustomizableObject* GetCurrentSelectedObject() const;

    int GetCurrentLevelNumber() const { return currentLevelNumber; }
    House* GetCurrentHouse() const;
    Facade* GetCurrentFacade() const;
    int GetSelectedCustomizationIndex() const { return selectedCustomizationIndex; }
    int GetSelectedObjectIndex() const { return selectedObjectIndex; }
    // "House_" + (level - 1) mod housesCount; empty (with an error line) when housesCount < 1.
    std::string HouseTemplateName(int levelNumber) const;
    // The house a level plays: the one stored for it when it started (LEVEL_n_HOUSE), else, for
    // a level with choices stored but no house (started by the game of five templates, which
    // kept none) while housesCount is above 5, House_((n - 1) mod 5), else HouseTemplateName.
    // Stores what it settles on; a stored name that is not a template is reported and ignored.
    std::string LevelHouse(int levelNumber) const;
    // The templates the game had before it kept each level's house.
    static constexpr int kFiveHouseGameCount = 5;
    // The facades and objects per facade probed for a level's choice keys (houses have a few).
    static constexpr int kProbedFacades = 16;
    static constexpr int kProbedObjects = 32;
    // The scene-set house values against the resource tree: a housesResourcesPath that is
    // refused (outside the root), a housesCount below 1 or above the templates there. One line
    // per problem, appended; `validate` runs it on every LevelManager it reads.
    void CheckHouses(const engine::ResourceLoader& loader, std::vector<std::string>& problems) const;
    // Every object of the played templates (House_0 to House_(housesCount - 1) that exist)
    // offers at least as many customizations as the panel has slots; an object with fewer
    // leaves slots that cannot be bought. Loads the templates; `validate` runs it beside
    // CheckHouses, and the game checks each house it loads with CheckSlotsOf.
    void CheckSlots(engine::ResourceLoader& loader, std::vector<std::string>& problems) const;
    // The same rule on one house tree; each line starts with filePrefix (a file name and ": ",
    // or empty).
    void CheckSlotsOf(const engine::GameObject& house, const std::string& filePrefix,
                      std::vector<std::string>& problems) const;
    // The one wording of a short object, for validate, for a loaded house and for the panel.
    static std::string SlotShortage(const CustomizableObject& obj, size_t slots);

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<LevelManager>& t);

    // Set by the scene.
    int housesCount = 1;
    engine::Ref<engine::Transform> houseHolder;
    engine::Ref<engine::Transform> houseBase;
    engine::Ref<Rotator> houseRotator;
    std::string housesResourcesPath = "Houses";
    engine::Ref<engine::Text> levelText;
    std::vector<engine::Ref<engine::Image>> selectionIMGS;
    std::vector<engine::Ref<engine::Image>> frameIMGS;
    std::shared_ptr<engine::Sprite> unselectedFrameSprite;
    std::shared_ptr<engine::Sprite> selectedFrameSprite;
    std::vector<engine::Ref<engine::Text>> selectionPrices;
    // Optional: the value label of each slot (what the choice adds to the house), beside its price.
    std::vector<engine::Ref<engine::Text>> selectionValues;
    engine::Ref<engine::Text> customizationName;
    engine::Ref<engine::UIElement> applyCustomizationBTN;
    engine::Ref<engine::UIElementGroup> levelCompleteUIEG;
    engine::Ref<engine::UIElementGroup> selectionUIEG;
    engine::Ref<engine::GameObject> CityBTN;
    engine::Ref<engine::UIElement> tutorialUIE;
    engine::Ref<engine::Text> selectionPriceText;
    std::shared_ptr<engine::AudioClip> customizationSelectionSFX;
    std::shared_ptr<engine::AudioClip> levelCompleteSFX;
    std::vector<std::shared_ptr<engine::AudioClip>> customizationBuySFX;

    // FacadeActivated, FacadeCompleted and HouseActivated are the flow's (LevelFlow).
    engine::OwnedEvent<LevelManager> HouseCompleted;
    // Raised by a purchase with the price paid, once the coins are taken and the choice is saved
    // and before the facade moves on: GetCurrentSelectedObject() is still the bought object.
    engine::OwnedEvent<LevelManager, int> CustomizationPurchased;

  private:
    std::vector<engine::ObjectId> shortageSaid;  // objects whose slot shortage was logged
    // Listeners on the camera controller's events, which can outlive this component.
    engine::Connections eventListeners;
    // The stored level; one that is missing while progress is stored, of the wrong kind or out
    // of range is reported and worked out from the stored houses (and stored again).
    int ReadLevel();
    // Reports CheckHouses' problems and falls back to what can be played: the "Houses" folder
    // for a refused one, and for a housesCount below 1 the number of templates found there.
    void SettleHouses();
    static int WorkOutLevel(const engine::PrefStore& store);
    // The id of the house on the last counted spot; 0 when none.
    static int NewestHouseInCity(const engine::PrefStore& store);
    void LoadHouse();
    engine::FrameRoutine C_LoadHouseAsync(std::string houseName);
    void OnFacadeActivate(int facadeIndex);
    void OnFacadeComplete(int facadeIndex);
    void OnHouseActivate();
    void OnHouseComplete();
    void OnPaintViewShow();
    void OnCityShow();
    engine::FrameRoutine C_OnHouseComplete(float reward);
    void SetLevelText();
    void ResetHouseRotator();
    void SetFrameSprite(engine::Image* frame, const std::shared_ptr<engine::Sprite>& sprite);

    engine::Ref<House> currentHouse;
    engine::Ref<Facade> currentFacade;
    engine::Ref<CustomizableObject> selectedObject;
    std::shared_ptr<Customization> selectedCustomization;
    int selectedCustomizationIndex = -1;
    int selectedObjectIndex = -1;
    engine::Ref<engine::Image> selectedFrame;
    int currentLevelNumber = kDefaultLevel;
    engine::RoutineField loadingHouse;
    bool houseActivationPending = false;
    engine::Ref<Facade> pendingFacade;
    bool hintPending = false;  // the paint hint is up and not yet dismissed by a slot tap
};
