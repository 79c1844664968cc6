// StreetStatus: what the town adds up to, kept on screen. The street's lower band shows the
// town's worth (the sum of its house values) and what it earns a minute, and the CITY button
// carries a coin badge while some vault is full. Read from the city once a second (the vault
// tick's pace) and when the street shows; holds checked handles only.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class StreetStatus : public engine::Component {
  public:
    // Scene-set; each is optional.
    engine::Ref<engine::Text> worthTXT;
    engine::Ref<engine::Text> incomeTXT;
    engine::Ref<engine::GameObject> cityBadgeGO;

    // "Town worth 1229" and "+42 coins/min" (whole coins, rounded down).
    static std::string WorthLabel(int worth);
    static std::string IncomeLabel(float perMinute);
    // The same into a kept text, which allocates nothing once it has room.
    static void WriteWorth(std::string& out, int worth);
    static void WriteIncome(std::string& out, float perMinute);
    // Reads the city and shows it.
    void Refresh();

    void Start() override;
    static void Reflect(engine::TypeBuilder<StreetStatus>& t);
};
