/*
 * A lent bar holds a reference to its spot, and its buttons' stored calls are redirected to
 * whichever component should answer. Releasing undoes both and hides the visuals, which makes the
 * bar available to the pool again. Taps that still reach this component are passed on only while a
 * spot is held.
 */
#include "game/city/city_spot_ui.h"

#include "game/city/city_house.h"
#include "game/city/world_anchored_ui.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

TINTTOWN_COMPONENT(CitySpotUI);

void CitySpotUI::Reflect(engine::TypeBuilder<CitySpotUI>& t) {
    t.Field("uiVisualsGO", &CitySpotUI::uiVisualsGO)
        .Field("fillerBar", &CitySpotUI::fillerBar)
        .Field("profitText", &CitySpotUI::profitText)
        .Field("upgradeBTN", &CitySpotUI::upgradeBTN)
        .Field("upgradeCost", &CitySpotUI::upgradeCost)
        .Field("collectButton", &CitySpotUI::collectButton)
        .Field("upgradeButton", &CitySpotUI::upgradeButton)
        .Field("anchoredUI", &CitySpotUI::anchoredUI)
        .Operation("CollectHouseVault", &CitySpotUI::CollectHouseVault)
        .Operation("RequestToUpgradeHouse", &CitySpotUI::RequestToUpgradeHouse);
}

void CitySpotUI::TargetButtons(engine::Component* target) {
    // Only the target is swapped, so it must offer the operations the buttons already call.
    engine::Component* to = target ? target : this;
    // Only the targets change: a rebinding while the street scrolls allocates nothing.
    for (engine::Button* b : {collectButton.get(), upgradeButton.get()})
        if (b)
            for (engine::PersistentCall& call : b->onClick.PersistentCalls()) call.target = to;
}

void CitySpotUI::Release() {
    // The pool takes an empty spot as the sign that this UI is free to lend. The spot itself isn't
    // told here.
    spot.Reset();
    TargetButtons(nullptr);
    if (WorldAnchoredUI* ui = anchoredUI.get()) ui->Park();
    // Hidden, its anchoring does not run every frame; the next spot shows it as it needs.
    if (engine::GameObject* visuals = uiVisualsGO.get()) visuals->SetActive(false);
}

void CitySpotUI::CollectHouseVault() {
    // Empty before the first lending, after a release or once the spot is destroyed; the tap then
    // does nothing.
    if (CityHouse* s = spot.get()) s->CollectHouseVault();
}

void CitySpotUI::RequestToUpgradeHouse() {
    if (CityHouse* s = spot.get()) s->RequestToUpgradeHouse();
}
