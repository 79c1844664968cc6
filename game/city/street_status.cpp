/*
 * Turns two numbers of the city into label text and switches a badge, all from Refresh, which
 * Start calls at once and then repeats. The functions that return a string and the refresh share
 * the same two writers, so both give the same wording. Nothing is cached: each refresh asks
 * CityManager again and writes straight into the labels' own strings.
 */
#include "game/city/street_status.h"

#include <charconv>
#include <cmath>

#include "game/city/city_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/text_label.h"

TINTTOWN_COMPONENT(StreetStatus);

namespace {

// `head`, the number and `tail` into the label's own text: rewritten every second, it keeps its
// buffer instead of taking a new one.
void Write(std::string& out, std::string_view head, int number, std::string_view tail) {
    // The longest 32-bit int, -2147483648, takes 11 characters, so to_chars cannot run out of room
    // here and its error code is left unread. It adds no terminating zero, so the digits are
    // appended by their end pointer.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.assign(head);
    out.append(digits, end);
    out.append(tail);
}

}  // namespace

std::string StreetStatus::WorthLabel(int worth) {
    std::string out;
    WriteWorth(out, worth);
    return out;
}

std::string StreetStatus::IncomeLabel(float perMinute) {
    std::string out;
    WriteIncome(out, perMinute);
    return out;
}

void StreetStatus::WriteWorth(std::string& out, int worth) {
    Write(out, "Town worth ", worth, "");
}

void StreetStatus::WriteIncome(std::string& out, float perMinute) {
    Write(out, "+", static_cast<int>(std::floor(perMinute)), " coins/min");
}

void StreetStatus::Start() {
    Refresh();
    // The first repeat comes a second from now, so the direct call above fills the labels until
    // then.
    InvokeRepeating([this] { Refresh(); }, 1.f, 1.f);
}

void StreetStatus::Refresh() {
    const CityManager* city = CityManager::Instance.get();
    // Without a city the labels keep their last text, and the next repeat tries again.
    if (!city) return;
    if (engine::Text* t = worthTXT.get()) WriteWorth(t->text, city->TownWorth());
    if (engine::Text* t = incomeTXT.get()) WriteIncome(t->text, city->IncomePerMinute());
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
