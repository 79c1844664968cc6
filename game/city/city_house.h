// CityHouse: one spot of the street. It shows what stands there: an empty construction site, or
// a house with its vault bar, its profit text ("12/150"), an upgrade button with the next
// upgrade's cost and the upgrade models bought so far. It plays the spot's two animations (the
// ground rising under a new house while the site sinks, and an upgrade model growing into
// place) and reports the player's collect and upgrade taps through its two events, which the
// city manager (owner of every number and all saving) listens to. The house model itself is placed by the
// city manager; the spot only knows that house's upgrade models, which belong to the house and die with it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/listener_event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Prefab;
class Slider;
class Text;
class TextMesh;
}  // namespace engine

class CitySpotUI;
class WorldAnchoredUI;

class CityHouse : public engine::Component {
  public:
    // Where the two grounds stand when shown and when sunk (local positions on the spot).
    static constexpr engine::Vec3 kConstructionStartPos{-2.51f, -1.33f, -2.38f};
    static constexpr engine::Vec3 kConstructionEndPos{-2.51f, -4.5f, -2.38f};
    static constexpr engine::Vec3 kGroundStartPos{-0.0131073f, -4.5f, -2.804382f};
    static constexpr engine::Vec3 kGroundEndPos{-0.0131073f, -0.1f, -2.804382f};
    static constexpr float kUpgradeGrowSeconds = 1.5f;
    static constexpr float kUpgradeElasticity = 0.5f;
    static constexpr float kGroundRiseSeconds = 2.f;
    static constexpr float kSiteSinkSeconds = 0.5f;

    // A house now stands here. `loading`: the city is rebuilt at start, so the spot shows its
    // finished state and every bought upgrade at once.
    void InitializeHouse(int houseIndex, float houseValue,
                         const std::vector<engine::Ref<engine::GameObject>>& upgrades, int houseUpgradeIndex,
                         int nextUpgradeCost, bool loading);
    void UpgradeHouse(int upgradeIndex, int nextUpgradeCost, bool instant);
    // The vault in whole coins.
    void UpdateProgressBar(int currentProfit);
    // "Vaule" (sic): the name the game's callers use, kept on purpose.
    void SetHouseVaule(float houseValue);
    // The spot is empty again; its animations stop with the house they showed.
    void ResetHouse();
    void ShowBuildingGround();
    // The number on the spot's lot sign (spot index + 1).
    void SetSpotNumber(int number);

    // Bound to the spot's buttons: raise VaultCollected and UpgradeRequested with the spot index.
    void CollectHouseVault();
    void RequestToUpgradeHouse();
    engine::OwnedEvent<CityHouse, int> VaultCollected;
    engine::OwnedEvent<CityHouse, int> UpgradeRequested;

    void Awake() override;

    // The spot's UI. A spot of the scene carries its own; a spot made from the street's template
    // carries none and is lent one of the city's few while it can be seen: it draws what it
    // keeps (bar, texts, buttons shown) into the one bound, and the buttons then act on it.
    bool HasOwnUI() const { return ownUI; }
    CitySpotUI* BoundUI() const;
    void BindUI(CitySpotUI& ui);
    void ReleaseUI();
    // A UI of its own stops following the spot while the street is out of sight (suspended).
    void SuspendOwnUI(bool suspended);
    // The world point the spot's UI stands over.
    engine::Transform* UIAnchor() const;

    // An empty spot shows its construction site (made from `constructionSitePrefab` when the
    // spot has none): the city calls it for the spots no house stands on.
    void ShowEmptySite();
    bool HasConstructionSite() const { return static_cast<bool>(constructionGround); }
    // Draws the bar kept while the UI was culled (called when the UI shows again).
    void DrawStaleBar();

    int GetIndex() const { return myIndex; }
    float GetValue() const { return value; }
    float GetProfit() const { return profit; }
    int GetUpgradeIndex() const { return upgradeIndex; }
    const std::vector<engine::Ref<engine::GameObject>>& GetHouseUpgrades() const { return houseUpgrades; }

    // pure linear remap, no clamping
    static float Remap(float value, float from1, float to1, float from2, float to2);

    static void Reflect(engine::TypeBuilder<CityHouse>& t);

    // Set by the scene.
    engine::Ref<engine::ParticleSystem> collectCashVFX;
    engine::Ref<engine::Slider> fillerBar;
    engine::Ref<engine::Text> profitText;
    engine::Ref<engine::GameObject> uiVisualsGO;
    engine::Ref<engine::GameObject> upgradeBTN;
    engine::Ref<engine::Text> upgradeCost;
    engine::Ref<engine::Transform> constructionGround;
    engine::Ref<engine::Transform> buildingGround;
    engine::Ref<engine::TextMesh> spotNumberTXT;
    engine::Ref<engine::Transform> uiAnchor;
    std::shared_ptr<engine::Prefab> constructionSitePrefab;

  private:
    engine::FrameRoutine ShowingHouseUpgrade(int upgradeIndex);
    engine::FrameRoutine ShowingBuildingGround();
    // Draws the bar and text now, or, while the spot's UI is culled off screen, when it comes
    // back: a street of a thousand spots would otherwise redraw every one at each vault tick.
    void ShowBar(const std::string& profitPart);
    void DrawBar(const std::string& profitPart);
    void SetCostText(int nextCost);
    void ShowUI(bool on);
    void ShowUpgradeButton(bool on);
    // Draws everything the spot keeps into the UI it holds now.
    void Redraw();
    // The site is there (made when the spot has none) or, for `need` false, a made one goes.
    void NeedSite(bool need);

    std::vector<engine::Ref<engine::GameObject>> houseUpgrades;
    int myIndex = 0;
    float value = 0;
    float profit = 0;
    int upgradeIndex = -1;
    bool shown = false;  // the bar and text show profit and shownValue
    float shownValue = 0;
    engine::Ref<WorldAnchoredUI> anchoredUI;  // on uiVisualsGO, when it has one
    bool barStale = false;                    // staleProfitText waits for the UI to show
    std::string staleProfitText = "0";        // the profit part last shown
    bool ownUI = false;                       // the UI fields were set by the scene
    bool uiOn = false;                        // a house stands here: its UI shows
    bool upgradeOn = true;                    // an upgrade is left to buy
    int cost = 0;                             // the next upgrade's, as the cost text shows it
    bool siteMade = false;                    // constructionGround was made from the site template
    engine::Ref<CitySpotUI> boundUI;
};
