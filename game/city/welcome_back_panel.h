// WelcomeBackPanel: after a start or a resume with time away, once the city's first vault tick
// has credited it, shows a panel saying "While you were away your town earned N", N being what
// that tick added to the vaults in whole coins. It collects nothing: the coins wait in the vaults
// for the lots' buttons and COLLECT ALL. Listens to CityManager::OnTimeAwayEarned from Start;
// holds checked handles only. It lives on an object that stays active (not the panel's own).
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/connection.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace engine {
class Text;
class UIElement;
}  // namespace engine

class WelcomeBackPanel : public engine::Component {
  public:
    static constexpr const char* kMessagePrefix = "While you were away your town earned ";

    // Scene-set.
    engine::Ref<engine::UIElement> panelUIE;
    engine::Ref<engine::Text> messageTXT;
    // A shorter absence (a restart, a glance at another app) is not worth a welcome.
    int minimumSecondsAway = 60;

    // The panel's text for `coins` earned (whole coins, rounded down).
    static std::string Message(float coins);
    // Shows the panel for `coins` earned over `secondsAway`; less than one whole coin, or less
    // than minimumSecondsAway, shows nothing.
    void ShowEarned(int secondsAway, float coins);
    // The panel's close button.
    void Close();

    void Start() override;
    static void Reflect(engine::TypeBuilder<WelcomeBackPanel>& t);

  private:
    engine::Connection earned;
};
