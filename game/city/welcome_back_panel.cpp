/*
 * Listens for the city's report of time away and opens a panel with the amount when both the
 * absence and the coins are large enough. Start subscribes, ShowEarned filters and fills in the
 * text, and Close only hides the panel.
 */
#include "game/city/welcome_back_panel.h"

#include <cmath>

#include "game/city/city_manager.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_element.h"

TINTTOWN_COMPONENT(WelcomeBackPanel);

std::string WelcomeBackPanel::Message(float coins) {
    // 12.9 coins read as 12. ShowEarned lets nothing below 1 through, so the panel does not
    // announce 0.
    return kMessagePrefix + engine::ToText(static_cast<int>(std::floor(coins)));
}

void WelcomeBackPanel::Start() {
    CityManager* city = CityManager::Instance.get();
    if (!city) return engine::Fail(*this, "no CityManager to welcome the player back to");
    engine::Ref<WelcomeBackPanel> self(this);
    earned = city->OnTimeAwayEarned.AddListener([self](int secondsAway, float coins) {
        if (WelcomeBackPanel* panel = self.get()) panel->ShowEarned(secondsAway, coins);
    });
}

void WelcomeBackPanel::ShowEarned(int secondsAway, float coins) {
    // The negated test also turns away NaN, which `coins < 1.f` would let through to the int
    // conversion. At the default minimum, 59 seconds shows nothing and 60 does.
    if (secondsAway < minimumSecondsAway || !(coins >= 1.f)) return;
    // The text is set before the panel shows, so it opens with the new amount.
    if (engine::Text* text = messageTXT.get()) text->text = Message(coins);
    if (engine::UIElement* panel = panelUIE.get()) panel->Show();
}

void WelcomeBackPanel::Close() {
    if (engine::UIElement* panel = panelUIE.get()) panel->Hide();
}

void WelcomeBackPanel::Reflect(engine::TypeBuilder<WelcomeBackPanel>& t) {
    t.Field("panelUIE", &WelcomeBackPanel::panelUIE)
        .Field("messageTXT", &WelcomeBackPanel::messageTXT)
        .Field("minimumSecondsAway", &WelcomeBackPanel::minimumSecondsAway)
        .Operation("Close", &WelcomeBackPanel::Close);
}
