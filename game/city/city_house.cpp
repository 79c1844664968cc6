/*
 * Keeps a spot's display state as plain values and draws it into whichever UI the spot holds, its
 * own or a lent one. The Show and Set methods record the value before touching a widget, and
 * widget references may be empty, so Redraw can bring a newly bound UI up to date at any time. A
 * bar change that cannot be seen only marks the bar stale, and BindUI or the whenShown hook draws
 * it later. Taps leave as events carrying the spot index, while the numbers come in from the
 * caller.
 */
#include "game/city/city_house.h"

#include <algorithm>

#include "game/city/city_spot_ui.h"
#include "game/city/world_anchored_ui.h"
#include "game/makeover/house.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/timed_phase.h"
#include "platform/data/prefab.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "utilities/motion/motion_equations.h"

TINTTOWN_COMPONENT(CityHouse);

namespace {
void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
void Place(const engine::Ref<engine::Transform>& t, engine::Vec3 p) {
    if (t) t->localPosition = p;
}
}  // namespace

void CityHouse::Reflect(engine::TypeBuilder<CityHouse>& t) {
    t.Field("collectCashVFX", &CityHouse::collectCashVFX)
        .Field("fillerBar", &CityHouse::fillerBar)
        .Field("profitText", &CityHouse::profitText)
        .Field("uiVisualsGO", &CityHouse::uiVisualsGO)
        .Field("upgradeBTN", &CityHouse::upgradeBTN)
        .Field("upgradeCost", &CityHouse::upgradeCost)
        .Field("constructionGround", &CityHouse::constructionGround)
        .Field("buildingGround", &CityHouse::buildingGround)
        .Field("spotNumberTXT", &CityHouse::spotNumberTXT)
        .Field("uiAnchor", &CityHouse::uiAnchor)
        .Field("constructionSitePrefab", &CityHouse::constructionSitePrefab)
        .Operation("CollectHouseVault", &CityHouse::CollectHouseVault)
        .Operation("RequestToUpgradeHouse", &CityHouse::RequestToUpgradeHouse)
        .Operation("ShowBuildingGround", &CityHouse::ShowBuildingGround)
        .Operation("ResetHouse", &CityHouse::ResetHouse);
}

// 30 in the range 0 to 150 maps to 0.2 in 0 to 1. The source range must not be empty, as its width
// is the divisor; DrawBar checks value > 0 for that reason.
float CityHouse::Remap(float v, float from1, float to1, float from2, float to2) {
    return from2 + (v - from1) / (to1 - from1) * (to2 - from2);
}

void CityHouse::Awake() {
    // Decided here, before any lent UI fills the same fields; later a set uiVisualsGO no longer
    // tells an own UI from a lent one.
    ownUI = static_cast<bool>(uiVisualsGO);
    SetActive(uiVisualsGO, /*on=*/false);
    if (uiVisualsGO) anchoredUI = uiVisualsGO->GetComponent<WorldAnchoredUI>();
    if (WorldAnchoredUI* ui = anchoredUI.get()) {
        engine::Ref<CityHouse> self(this);
        ui->whenShown = [self] {
            if (CityHouse* spot = self.get()) spot->DrawStaleBar();
        };
    }
}

void CityHouse::DrawStaleBar() {
    if (barStale) DrawBar(staleProfitText);
}

engine::Transform* CityHouse::UIAnchor() const {
    if (uiAnchor) return uiAnchor.get();
    // Only an own UI's target may stand in for a missing anchor. A lent UI's target was written by
    // BindUI from this very method, so it could still name the previous spot's point.
    WorldAnchoredUI* ui = ownUI ? anchoredUI.get() : nullptr;
    return ui ? ui->target.get() : nullptr;
}

CitySpotUI* CityHouse::BoundUI() const {
    return boundUI.get();
}

void CityHouse::BindUI(CitySpotUI& ui) {
    if (ownUI || boundUI.get() == &ui) return;
    // Both old pairings, this spot's and the one the UI had, are undone before the new one is
    // written. Otherwise two spots could hold the same widgets and draw over each other.
    ReleaseUI();
    if (CityHouse* other = ui.spot.get(); other && other != this) other->ReleaseUI();
    boundUI = &ui;
    ui.spot = this;
    uiVisualsGO = ui.uiVisualsGO;
    fillerBar = ui.fillerBar;
    profitText = ui.profitText;
    upgradeBTN = ui.upgradeBTN;
    upgradeCost = ui.upgradeCost;
    anchoredUI = ui.anchoredUI;
    ui.TargetButtons(this);
    Redraw();
    if (WorldAnchoredUI* anchored = anchoredUI.get()) {
        anchored->target = UIAnchor();
        anchored->Place();
    }
}

void CityHouse::SuspendOwnUI(bool suspended) {
    if (WorldAnchoredUI* ui = ownUI ? anchoredUI.get() : nullptr) ui->SetSuspended(suspended);
}

void CityHouse::ReleaseUI() {
    if (ownUI) return;
    CitySpotUI* ui = boundUI.get();
    // Cleared before ui->Release at the end, so a call back into this method from there would find
    // no UI left to release. The spot check there leaves the UI alone if it already serves another
    // spot.
    boundUI.Reset();
    uiVisualsGO.Reset();
    fillerBar.Reset();
    profitText.Reset();
    upgradeBTN.Reset();
    upgradeCost.Reset();
    anchoredUI.Reset();
    if (ui && ui->spot.get() == this) ui->Release();
}

void CityHouse::Redraw() {
    ShowUI(uiOn);
    ShowUpgradeButton(upgradeOn);
    SetCostText(cost);
    // Goes straight to DrawBar, past the culled test in ShowBar, so the widgets of the UI just
    // bound do not keep the previous spot's numbers.
    DrawBar(staleProfitText);
}

void CityHouse::ShowUI(bool on) {
    uiOn = on;
    SetActive(uiVisualsGO, on);
}

void CityHouse::ShowUpgradeButton(bool on) {
    upgradeOn = on;
    SetActive(upgradeBTN, on);
}

void CityHouse::NeedSite(bool need) {
    if (!need) {
        // siteMade decides ownership: a site instantiated here is destroyed and its reference
        // cleared, so the next need makes a fresh one. A site set by the scene is only hidden,
        // since it could not be made again without the template.
        if (siteMade) {
            // Made for the empty spot: a street of a thousand houses keeps none of them.
            if (constructionGround) engine::Scene::Destroy(&constructionGround->gameObject());
            constructionGround.Reset();
            siteMade = false;
        } else if (constructionGround) {
            constructionGround->gameObject().SetActive(false);
        }
        return;
    }
    // Repeated calls make no second site, because an existing one is just activated. Without a
    // usable template or a current scene the spot stays without a site.
    if (!constructionGround && constructionSitePrefab && constructionSitePrefab->root) {
        engine::Scene* scene = engine::Scene::Current();
        if (engine::GameObject* made =
                scene ? scene->Instantiate(*constructionSitePrefab->root, &transform()) : nullptr) {
            constructionGround = &made->transform();
            siteMade = true;
        }
    }
    if (constructionGround) constructionGround->gameObject().SetActive(true);
}

void CityHouse::ShowEmptySite() {
    NeedSite(true);
}

void CityHouse::InitializeHouse(int houseIndex, float houseValue,
                                const std::vector<engine::Ref<engine::GameObject>>& upgrades,
                                int houseUpgradeIndex, int nextUpgradeCost, bool loading) {
    myIndex = houseIndex;
    houseUpgrades = upgrades;
    // A new house skips this block and leaves the grounds where they are, for ShowBuildingGround
    // to animate. When loading, a made site is already gone after NeedSite, so placing it does
    // nothing; a scene site is moved to its sunk position.
    if (loading) {
        if (buildingGround) buildingGround->gameObject().SetActive(true);
        NeedSite(false);
        Place(constructionGround, kConstructionEndPos);
        Place(buildingGround, kGroundEndPos);
    }
    ShowUI(true);
    // A spot reset after its last house's final upgrade offers upgrades again for the next one.
    ShowUpgradeButton(true);
    upgradeIndex = houseUpgradeIndex;
    value = houseValue;
    SetCostText(nextUpgradeCost);
    // The index is that of the last bought upgrade, so the loop includes it: 1 replays models 0
    // and 1, and -1 replays none. It must follow ShowUpgradeButton(true), because replaying the
    // last model hides the button again.
    for (int i = 0; i <= upgradeIndex; ++i) UpgradeHouse(i, nextUpgradeCost, /*instant=*/true);
}

void CityHouse::UpgradeHouse(int index, int nextUpgradeCost, bool instant) {
    // A template with fewer models than the stored index, or none at all: the upgrade still
    // counts in the city's numbers, there is just nothing to show.
    engine::GameObject* model =
        index >= 0 && index < static_cast<int>(houseUpgrades.size()) ? houseUpgrades[index].get() : nullptr;
    if (model) {
        model->SetActive(true);
        if (instant) {
            engine::Vec3& s = model->transform().localScale;
            // Only the height is set; the model keeps its own width and depth.
            s = engine::Vec3(s.x, 1.f, s.z);
        } else {
            StartRoutine(ShowingHouseUpgrade(index));
        }
    }
    // With three models, index 2 is the last and hides the button, while index 1 shows the next
    // cost. An empty list never hides it.
    if (!houseUpgrades.empty() && index + 1 >= static_cast<int>(houseUpgrades.size()))
        ShowUpgradeButton(false);
    else
        SetCostText(nextUpgradeCost);
}

engine::FrameRoutine CityHouse::ShowingHouseUpgrade(int index) {
    const engine::Vec3 startScale(1, 0, 1), endScale(1, 1, 1);
    for (auto phase = engine::TimedPhase::Begin(kUpgradeGrowSeconds); phase.Running();
         co_await engine::NextFrame{}) {
        // Looked up again after each wait, since the house and its models may be destroyed, or the
        // list replaced, between frames.
        engine::GameObject* model =
            index < static_cast<int>(houseUpgrades.size()) ? houseUpgrades[index].get() : nullptr;
        if (!model) co_return;
        // Unclamped: the model overshoots and springs back in height.
        float e = ZUtilities::MotionEquations::EaseOutElastic(phase.Progress(), kUpgradeElasticity);
        model->transform().localScale = startScale + (endScale - startScale) * e;
    }
    // The loop stops once the time is up, without drawing the end of the curve, so the exact full
    // scale is written here.
    if (index < static_cast<int>(houseUpgrades.size()))
        if (engine::GameObject* model = houseUpgrades[index].get()) model->transform().localScale = endScale;
}

void CityHouse::ShowBuildingGround() {
    StartRoutine(ShowingBuildingGround());
}

engine::FrameRoutine CityHouse::ShowingBuildingGround() {
    if (buildingGround) buildingGround->gameObject().SetActive(true);
    // The site has to exist before it can sink, so it is made or shown while the ground is still
    // rising.
    NeedSite(true);
    for (auto phase = engine::TimedPhase::Begin(kGroundRiseSeconds); phase.Running();
         co_await engine::NextFrame{})
        Place(buildingGround, kGroundStartPos + (kGroundEndPos - kGroundStartPos) * phase.Clamped());
    // Halfway through the rise the ground is at y = -2.3; this line puts it exactly on its end
    // position, whatever the last frame's progress was.
    Place(buildingGround, kGroundEndPos);
    // The sinking begins in the frame the rise ends.
    for (auto phase = engine::TimedPhase::Begin(kSiteSinkSeconds); phase.Running();
         co_await engine::NextFrame{})
        Place(constructionGround,
              kConstructionStartPos + (kConstructionEndPos - kConstructionStartPos) * phase.Clamped());
    Place(constructionGround, kConstructionEndPos);
    // Comes after the sinking, as a made site is destroyed by this call and would vanish in plain
    // view.
    NeedSite(false);
}

void CityHouse::UpdateProgressBar(int currentProfit) {
    // A slow vault shows the same whole coins for several ticks: nothing to redraw.
    if (shown && static_cast<float>(currentProfit) == profit && shownValue == value) return;
    profit = static_cast<float>(currentProfit);
    // The whole coins as the integer they are: a float text turns eight digits into an exponent.
    ShowBar(engine::ToText(currentProfit));
}

void CityHouse::SetHouseVaule(float houseValue) {
    value = houseValue;
    ShowBar(engine::ToText(profit));
}

void CityHouse::ShowBar(const std::string& profitPart) {
    // Recorded even when the drawing is put off, so equal ticks return early in UpdateProgressBar
    // while barStale keeps the one pending draw.
    shown = true;
    shownValue = value;
    // Kept for a UI lent later; assigned in place, so a vault tick allocates nothing.
    if (&profitPart != &staleProfitText) staleProfitText.assign(profitPart);
    WorldAnchoredUI* ui = anchoredUI.get();
    // Without any UI, or with a culled one, only the text is kept. A UI that has no
    // WorldAnchoredUI counts as visible and is drawn at once.
    if ((!ownUI && !boundUI) || (ui && ui->culled())) {
        barStale = true;
        return;
    }
    DrawBar(staleProfitText);
}

// A profit of 12 with a value of 150 fills the bar to 0.08. The stale mark goes first, as this
// draw uses the latest state.
void CityHouse::DrawBar(const std::string& profitPart) {
    barStale = false;
    if (profitText) profitText->text = profitPart + "/" + engine::ToText(value);
    // A house of value 0 shows an empty bar rather than 0/0.
    if (fillerBar) fillerBar->SetValue(value > 0 ? Remap(profit, 0, value, 0, 1) : 0.f);
}

void CityHouse::SetCostText(int nextCost) {
    cost = nextCost;
    if (upgradeCost) upgradeCost->text = engine::ToText(nextCost);
}

void CityHouse::CollectHouseVault() {
    // Raised before the bar is emptied, so a listener still finds the old amount in GetProfit.
    VaultCollected.Invoke(myIndex);
    UpdateProgressBar(0);
    if (collectCashVFX) collectCashVFX->Play();
}

void CityHouse::RequestToUpgradeHouse() {
    UpgradeRequested.Invoke(myIndex);
}

void CityHouse::ResetHouse() {
    // A ground animation still running would raise the ground and sink the site of the now
    // empty spot; a growth would go on scaling a model of the removed house.
    StopAllRoutines();
    // A draw still pending belongs to the removed house and must not appear when the UI next
    // shows.
    barStale = false;
    upgradeIndex = -1;
    value = 0;
    ShowUI(false);
    if (buildingGround) buildingGround->gameObject().SetActive(false);
    // Must precede the placing: a made site was destroyed under the last house, and the new one
    // needs to exist before it can be moved to its start position.
    NeedSite(true);
    Place(constructionGround, kConstructionStartPos);
    Place(buildingGround, kGroundStartPos);
}

void CityHouse::SetSpotNumber(int number) {
    if (spotNumberTXT) spotNumberTXT->text = engine::ToText(number);
}
