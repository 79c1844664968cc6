#include "game/city/street_status.h"

#include <cmath>

#include "game/city/city_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/number_text.h"
#include "platform/ui/text_label.h"

TINTTOWN_COMPONENT(StreetStatus);

std::string StreetStatus::WorthLabel(int worth) {
    return "Town worth " + engine::ToText(worth);
}

std::string StreetStatus::IncomeLabel(float perMinute) {
    return "+" + engine::ToText(static_cast<int>(std::floor(perMinute))) + " coins/min";
}

void StreetStatus::Start() {
    Refresh();
    InvokeRepeating([this] { Refresh(); }, 1.f, 1.f);
}

void StreetStatus::Refresh() {
    const CityManager* city = CityManager::Instance.get();
    if (!city) return;
    if (engine::Text* t = worthTXT.get()) t->text = WorthLabel(city->TownWorth());
    if (engine::Text* t = incomeTXT.get()) t->text = IncomeLabel(city->IncomePerMinute());
    if (engine::GameObject* badge = cityBadgeGO.get()) {
        const bool full = city->AnyVaultFull();
        if (badge->activeSelf() != full) badge->SetActive(full);
    }
}

void StreetStatus::Reflect(engine::TypeBuilder<StreetStatus>& t) {
    t.Field("worthTXT", &StreetStatus::worthTXT)
        .Field("incomeTXT", &StreetStatus::incomeTXT)
        .Field("cityBadgeGO", &StreetStatus::cityBadgeGO)
        .Operation("Refresh", &StreetStatus::Refresh);
}
