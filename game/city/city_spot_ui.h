// CitySpotUI: one vault bar with its collect and upgrade buttons, lent by the city manager to
// whichever spot stands where the camera looks. A street of a thousand spots keeps only a few
// of these: a spot draws its numbers into the one it holds and keeps them while it holds none.
// The buttons call the spot they are lent to; the operations here only forward to it, for a
// button tapped before its first lending.
#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace engine

class CityHouse;
class WorldAnchoredUI;

class CitySpotUI : public engine::Component {
  public:
    // The buttons now call `spot`; none leaves them calling this component.
    void TargetButtons(engine::Component* spot);
    // Lent to no spot: parked off screen with its canvas off.
    void Release();

    void CollectHouseVault();
    void RequestToUpgradeHouse();

    static void Reflect(engine::TypeBuilder<CitySpotUI>& t);

    // Set by the template.
    engine::Ref<engine::GameObject> uiVisualsGO;
    engine::Ref<engine::Slider> fillerBar;
    engine::Ref<engine::Text> profitText;
    engine::Ref<engine::GameObject> upgradeBTN;
    engine::Ref<engine::Text> upgradeCost;
    engine::Ref<engine::Button> collectButton;
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<WorldAnchoredUI> anchoredUI;

    // The spot it is lent to, set by CityHouse::BindUI.
    engine::Ref<CityHouse> spot;
};
