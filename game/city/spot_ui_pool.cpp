#include "game/city/spot_ui_pool.h"

#include <algorithm>
#include <cmath>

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

CityHouse* SpotUIPool::LentSpot(size_t k) const {
    const CitySpotUI* ui = uis[k].get();
    return ui ? ui->spot.get() : nullptr;
}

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

void SpotUIPool::ReleaseAll() {
    for (auto& ref : uis) {
        CitySpotUI* ui = ref.get();
        if (!ui) continue;
        if (CityHouse* spot = ui->spot.get())
            spot->ReleaseUI();
        else if (ui->anchoredUI && ui->anchoredUI->target)
            ui->Release();
    }
}

CitySpotUI* SpotUIPool::Free(const Source& source) {
    for (auto& ref : uis)
        if (CitySpotUI* ui = ref.get(); ui && !ui->spot) return ui;
    return Make(source);
}

bool SpotUIPool::OnTheLine(const std::vector<engine::Ref<CityHouse>>& spots, int i, float& drift) {
    CityHouse* spot = spots[i].get();
    CityHouse* s0 = spots[0].get();
    CityHouse* s1 = spots.size() > 1 ? spots[1].get() : nullptr;
    if (!spot) return true;  // a gone spot is lent nothing
    if (!s0 || (i > 1 && !s1)) return false;
    const engine::Transform& t = spot->transform();
    const engine::Transform& t0 = s0->transform();
    if (t.parent() != t0.parent() || t.localRotation != t0.localRotation || t.localScale != t0.localScale)
        return false;
    if (i > 1) {
        const engine::Vec3 step = s1->transform().localPosition - t0.localPosition;
        const engine::Vec3 expected = t0.localPosition + step * static_cast<float>(i);
        // Spots made one after another add their spacing in floats, which drifts along a long
        // street: the drift widens the run tried, in spots.
        const float length = glm::length(step);
        if (!(length > 0)) return false;
        drift = std::max(drift, glm::length(t.localPosition - expected) / length);
    }
    engine::Transform* anchor = spot->UIAnchor();
    engine::Transform* anchor0 = s0->UIAnchor();
    if (!anchor) return true;  // no anchor: lent nothing
    return anchor0 && anchor->parent() == &t && anchor0->parent() == &t0 &&
           anchor->localPosition == anchor0->localPosition;
}

void SpotUIPool::Candidates(const std::vector<engine::Ref<CityHouse>>& spots, WorldAnchoredUI& probe, int& lo,
                            int& hi) {
    const int n = static_cast<int>(spots.size());
    if (n < checkedSpots) {  // the street was replaced
        checkedSpots = 0;
        onOneLine = true;
        drift = 0;
    }
    // Spots are only ever added: each is checked once, when it comes.
    for (; checkedSpots < n && onOneLine; ++checkedSpots) onOneLine = OnTheLine(spots, checkedSpots, drift);
    checkedSpots = n;
    lo = 0;
    hi = n - 1;
    engine::Transform* a0 = n > 1 && onOneLine && spots[0] ? spots[0]->UIAnchor() : nullptr;
    engine::Transform* a1 = a0 && spots[1] ? spots[1]->UIAnchor() : nullptr;
    if (!a1) return;
    const engine::Vec3 first = a0->position();
    probe.ReachRange(first, a1->position() - first, n, lo, hi);
    if (lo > hi) return;
    // Rounding and drift may put either end a few spots off; the caller checks each spot it tries.
    const int margin = 1 + static_cast<int>(std::ceil(drift));
    lo = std::max(0, lo - margin);
    hi = std::min(n - 1, hi + margin);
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
    int lo = 0, hi = -1;
    Candidates(spots, *probe, lo, hi);
    for (int i = lo; i <= hi; ++i) {
        CityHouse* spot = spots[i].get();
        if (!spot || spot->HasOwnUI() || spot->BoundUI()) continue;
        engine::Transform* anchor = spot->UIAnchor();
        if (!anchor || !probe->InReach(anchor->position())) continue;
        CitySpotUI* ui = Free(source);
        if (!ui) return;
        spot->BindUI(*ui);
    }
}
