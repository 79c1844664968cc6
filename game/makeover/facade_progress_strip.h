// FacadeProgressStrip: the strip under the top bar that shows how far the house is: one tick per
// object of the facade being painted (bought, the one waiting for a choice, still open) and
// "Facade k of n". It follows the level flow's events (house activated, facade activated, each
// purchase, facade completed, and the object waiting for a choice), with the house's value so far, and hides
// while the street shows. Tick images beyond the facade's objects are deactivated. Holds checked handles
// only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/connection.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"

class House;
namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

class FacadeProgressStrip : public engine::Component {
  public:
    enum class Tick { Open, Current, Done };

    // Scene-set.
    std::vector<engine::Ref<engine::Image>> tickIMGS;
    engine::Ref<engine::Text> facadeTXT;
    // Optional: the house's value so far (the values of the choices bought).
    engine::Ref<engine::Text> valueTXT;
    engine::Ref<engine::GameObject> stripGO;  // shown while a house is painted; none: not toggled
    std::shared_ptr<engine::Sprite> doneSprite;
    std::shared_ptr<engine::Sprite> openSprite;
    engine::Color doneColor{0.3f, 0.8f, 0.4f, 1};
    engine::Color currentColor{1, 0.84f, 0.3f, 1};
    engine::Color openColor{1, 1, 1, 0.45f};

    // "Facade 2 of 3" (k from 1).
    static std::string FacadeLabel(int facadeIndex, int facadeCount);
    // The value in decimal (the strip shows it beside a star, as the slots show a choice's value).
    static std::string ValueLabel(int value);
    // The values of the choices bought so far on every facade of the house.
    static int ValueSoFar(const House& house);
    // Reads the level flow's house and shows it; called by the events, public for bindings.
    void Refresh();
    Tick TickAt(int i) const { return i < static_cast<int>(ticks.size()) ? ticks[i] : Tick::Open; }
    int ShownTicks() const { return static_cast<int>(ticks.size()); }

    void Start() override;
    // The facade selects its next object after the purchase event: the waiting tick follows it.
    void LateUpdate() override;
    static void Reflect(engine::TypeBuilder<FacadeProgressStrip>& t);

  private:
    void ShowStrip(bool visible);

    engine::Connections listeners;
    std::vector<Tick> ticks;
    bool inCity = false;
    engine::ObjectId lastWaiting{};
    engine::ObjectId shownHouse{};
    int shownFacade = -1;  // the facade last activated on shownHouse; -1: its current one
};
