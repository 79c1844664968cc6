#include "game/city/city_house.h"

#include <algorithm>

#include "game/city/city_manager.h"
#include "game/city/world_anchored_ui.h"
#include "game/makeover/house.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/time.h"
#include "platform/core/timed_phase.h"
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
        .Operation("CollectHouseVault", &CityHouse::CollectHouseVault)
        .Operation("RequestToUpgradeHouse", &CityHouse::RequestToUpgradeHouse)
        .Operation("ShowBuildingGround", &CityHouse::ShowBuildingGround)
        .Operation("ResetHouse", &CityHouse::ResetHouse);
}

float CityHouse::Remap(float v, float from1, float to1, float from2, float to2) {
    return from2 + (v - from1) / (to1 - from1) * (to2 - from2);
}

void CityHouse::Awake() {
    SetActive(uiVisualsGO, /*on=*/false);
    if (uiVisualsGO) anchoredUI = uiVisualsGO->GetComponent<WorldAnchoredUI>();
    if (WorldAnchoredUI* ui = anchoredUI.get()) {
        engine::Ref<CityHouse> self(this);
        ui->whenShown = [self] {
            if (CityHouse* spot = self.get(); spot && spot->barStale) spot->DrawBar(spot->staleProfitText);
        };
    }
}

void CityHouse::InitializeHouse(int houseIndex, float houseValue,
                                const std::vector<engine::Ref<engine::GameObject>>& upgrades,
                                int houseUpgradeIndex, int nextUpgradeCost, bool loading) {
    myIndex = houseIndex;
    houseUpgrades = upgrades;
    if (loading) {
        if (buildingGround) buildingGround->gameObject().SetActive(true);
        if (constructionGround) constructionGround->gameObject().SetActive(false);
        Place(constructionGround, kConstructionEndPos);
        Place(buildingGround, kGroundEndPos);
    }
    SetActive(uiVisualsGO, /*on=*/true);
    // A spot reset after its last house's final upgrade offers upgrades again for the next one.
    SetActive(upgradeBTN, /*on=*/true);
    upgradeIndex = houseUpgradeIndex;
    value = houseValue;
    SetCostText(nextUpgradeCost);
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
            s = engine::Vec3(s.x, 1.f, s.z);
        } else {
            StartRoutine(ShowingHouseUpgrade(index));
        }
    }
    if (!houseUpgrades.empty() && index + 1 >= static_cast<int>(houseUpgrades.size()))
        SetActive(upgradeBTN, /*on=*/false);
    else
        SetCostText(nextUpgradeCost);
}

engine::FrameRoutine CityHouse::ShowingHouseUpgrade(int index) {
    const engine::Vec3 startScale(1, 0, 1), endScale(1, 1, 1);
    for (auto phase = engine::TimedPhase::Begin(kUpgradeGrowSeconds); phase.Running();
         co_await engine::NextFrame{}) {
        engine::GameObject* model =
            index < static_cast<int>(houseUpgrades.size()) ? houseUpgrades[index].get() : nullptr;
        if (!model) co_return;
        // Unclamped: the model overshoots and springs back in height.
        float e = ZUtilities::MotionEquations::EaseOutElastic(phase.Progress(), kUpgradeElasticity);
        model->transform().localScale = startScale + (endScale - startScale) * e;
    }
    if (index < static_cast<int>(houseUpgrades.size()))
        if (engine::GameObject* model = houseUpgrades[index].get()) model->transform().localScale = endScale;
}

void CityHouse::ShowBuildingGround() {
    StartRoutine(ShowingBuildingGround());
}

engine::FrameRoutine CityHouse::ShowingBuildingGround() {
    if (buildingGround) buildingGround->gameObject().SetActive(true);
    if (constructionGround) constructionGround->gameObject().SetActive(true);
    for (auto phase = engine::TimedPhase::Begin(kGroundRiseSeconds); phase.Running();
         co_await engine::NextFrame{})
        Place(buildingGround, kGroundStartPos + (kGroundEndPos - kGroundStartPos) * phase.Clamped());
    Place(buildingGround, kGroundEndPos);
    // The sinking begins in the frame the rise ends.
    for (auto phase = engine::TimedPhase::Begin(kSiteSinkSeconds); phase.Running();
         co_await engine::NextFrame{})
        Place(constructionGround,
              kConstructionStartPos + (kConstructionEndPos - kConstructionStartPos) * phase.Clamped());
    Place(constructionGround, kConstructionEndPos);
    if (constructionGround) constructionGround->gameObject().SetActive(false);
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
    shown = true;
    shownValue = value;
    if (WorldAnchoredUI* ui = anchoredUI.get(); ui && ui->culled()) {
        staleProfitText.assign(profitPart);
        barStale = true;
        return;
    }
    DrawBar(profitPart);
}

void CityHouse::DrawBar(const std::string& profitPart) {
    barStale = false;
    if (profitText) profitText->text = profitPart + "/" + engine::ToText(value);
    // A house of value 0 shows an empty bar rather than 0/0.
    if (fillerBar) fillerBar->SetValue(value > 0 ? Remap(profit, 0, value, 0, 1) : 0.f);
}

void CityHouse::SetCostText(int cost) {
    if (upgradeCost) upgradeCost->text = engine::ToText(cost);
}

void CityHouse::CollectHouseVault() {
    if (CityManager* city = CityManager::Instance.get()) city->ClaimHouseVault(myIndex);
    UpdateProgressBar(0);
    if (collectCashVFX) collectCashVFX->Play();
}

void CityHouse::RequestToUpgradeHouse() {
    if (CityManager* city = CityManager::Instance.get()) city->UpgradeHouse(myIndex);
}

void CityHouse::ResetHouse() {
    // A ground animation still running would raise the ground and sink the site of the now
    // empty spot; a growth would go on scaling a model of the removed house.
    StopAllRoutines();
    barStale = false;
    upgradeIndex = -1;
    value = 0;
    SetActive(uiVisualsGO, /*on=*/false);
    if (buildingGround) buildingGround->gameObject().SetActive(false);
    if (constructionGround) constructionGround->gameObject().SetActive(true);
    Place(constructionGround, kConstructionStartPos);
    Place(buildingGround, kGroundStartPos);
}

void CityHouse::SetSpotNumber(int number) {
    if (spotNumberTXT) spotNumberTXT->text = engine::ToText(number);
}
