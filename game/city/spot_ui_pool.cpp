#include "game/city/spot_ui_pool.h"

#include <algorithm>

#include "game/city/city_house.h"
#include "game/city/city_overview.h"
#include "game/city/city_spot_ui.h"
#include "game/city/world_anchored_ui.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/data/prefab.h"

CitySpotUI* SpotUIPool::Make(const Source& source) {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene || !source.prefab || !source.prefab->root || failed) return nullptr;
    engine::GameObject* created = scene->Instantiate(*source.prefab->root, source.parent);
    CitySpotUI* ui = created ? created->GetComponent<CitySpotUI>() : nullptr;
    if (!ui || !ui->anchoredUI) {
        engine::Log::Error(engine::ErrorPrefix(*source.owner) +
                           "the spot UI template has no CitySpotUI with its anchoredUI");
        if (created) engine::Scene::Destroy(created);
        failed = true;
        return nullptr;
    }
    // One made while the overview hides the spot UIs stays hidden with them.
    if (CityOverview* overview = CityOverview::Instance.get(); overview && overview->SpotUiHidden())
        created->SetActive(false);
    engine::Ref<CitySpotUI> self(ui);
    ui->anchoredUI->whenShown = [self] {
        if (CitySpotUI* lent = self.get())
            if (CityHouse* spot = lent->spot.get()) spot->DrawStaleBar();
    };
    ui->Release();
    uis.emplace_back(ui);
    return ui;
}

void SpotUIPool::MakeFor(const Source& source, const std::vector<engine::Ref<CityHouse>>& spots, int from) {
    // Only a street with spots that carry no UI of their own needs any: a city of the scene's
    // own spots makes none and costs nothing a frame.
    // A street without a spot UI template shows no vault bars: a bare test street, say.
    if (!uis.empty() || !source.prefab) return;
    CityHouse* borrower = nullptr;
    int index = -1;
    for (int i = std::max(from, 0); i < static_cast<int>(spots.size()) && !borrower; ++i)
        if (CityHouse* spot = spots[i].get(); spot && !spot->HasOwnUI()) {
            borrower = spot;
            index = i;
        }
    if (!borrower) return;
    if (!borrower->UIAnchor())
        engine::Log::Error(engine::ErrorPrefix(*source.owner) + "spot " + engine::ToText(index) +
                           " has neither a UI of its own nor a uiAnchor; it shows no vault bar");
    for (int k = 0; k < kMadeAtStart; ++k) Make(source);
}

CitySpotUI* SpotUIPool::Free(const Source& source) {
    for (auto& ref : uis)
        if (CitySpotUI* ui = ref.get(); ui && !ui->spot) return ui;
    return Make(source);
}

void SpotUIPool::Lend(const Source& source, const std::vector<engine::Ref<CityHouse>>& spots) {
    CitySpotUI* first = uis.empty() ? nullptr : uis.front().get();
    WorldAnchoredUI* probe = first ? first->anchoredUI.get() : nullptr;
    // While the overview hides the spot UIs, the spots keep theirs and no other gets one: a
    // zoomed-out street shows dozens of lots.
    if (!probe || !first->gameObject().activeSelf()) return;
    for (auto& ref : uis) {
        CitySpotUI* ui = ref.get();
        if (!ui) continue;
        CityHouse* spot = ui->spot.get();
        engine::Transform* anchor = spot ? spot->UIAnchor() : nullptr;
        if (!anchor || !probe->InReach(anchor->position())) {
            if (spot)
                spot->ReleaseUI();
            else if (ui->anchoredUI && ui->anchoredUI->target)
                ui->Release();  // its spot is gone
        }
    }
    for (const auto& ref : spots) {
        CityHouse* spot = ref.get();
        if (!spot || spot->HasOwnUI() || spot->BoundUI()) continue;
        engine::Transform* anchor = spot->UIAnchor();
        if (!anchor || !probe->InReach(anchor->position())) continue;
        CitySpotUI* ui = Free(source);
        if (!ui) return;
        spot->BindUI(*ui);
    }
}
