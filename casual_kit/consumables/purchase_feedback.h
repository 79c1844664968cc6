// PurchaseFeedback: what a spend looks like on screen. A purchase sends a few coin icons from the
// counter to the bought thing, floats the spent amount ("-80") off the counter and gives the
// bought thing a short bounce. It only shows the spend: the balance and the bar's number are the
// consumables manager's business (a deduction sets the number at once), and the coin burst of
// gains keeps its own pool and pulse; this component has its own two pools (coin icons and
// labels) and its own routines, so a purchase during a burst leaves the burst as it was.
// Positions are screen pixels (the icons and labels live under a screen-space canvas).
// Scene-set pools; the component owns no scene object. Main thread only.
#pragma once
#include <vector>

#include "casual_kit/consumables/dynamic_pool.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace ZCasualGameKit {

class PurchaseFeedback : public engine::Component {
  public:
    using Coin = engine::Ref<engine::RectTransform>;
    using Label = engine::Ref<engine::Text>;

    // Scene-set.
    DynamicPool<engine::RectTransform> coinUnitsPool;  // the flying coins, not the burst's
    DynamicPool<engine::Text> floatingTextPool;        // the "-80" labels
    engine::Ref<engine::RectTransform> counterRT;      // where the coins leave and the text starts
    int coinsPerPurchase = 4;
    float coinInterval = 0.08f;       // between two coins leaving
    float coinFlightDuration = 0.6f;  // each coin's flight (ease in-out, shrinking on arrival)
    float coinArcHeight = 120.f;      // pixels the flight bows upwards at its middle
    engine::Vec2 textOffset{0, -90};  // from the counter's centre, in pixels
    engine::Vec2 textDrift{0, -110};  // how far the text moves while it fades, in pixels
    float textDuration = 0.9f;
    engine::Color textColor{1, 0.35f, 0.3f, 1};
    float bounceDuration = 0.45f;
    float bounceScale = 1.12f;  // peak scale of the bounced thing, as a factor of its rest scale

    // Shows a spend of `amount` towards `targetScreen` (pixels) and bounces `bounced` (may be
    // none) around `restScale`, the scale it is put back to. A new purchase during a bounce
    // restarts it from the rest scale; coins and texts of earlier purchases fly on.
    void Play(float amount, engine::Vec3 targetScreen, engine::Transform* bounced,
              engine::Vec3 restScale = engine::Vec3(1));

    // "-80" for 80; fractions as the bar shows them.
    static std::string SpendText(float amount);

    int PlaysStarted() const { return playsStarted; }
    bool IsPlaying() const { return !flyingCoins.empty() || !floatingTexts.empty() || bouncing; }
    const std::vector<Coin>& FlyingCoins() const { return flyingCoins; }
    const std::vector<Label>& FloatingTexts() const { return floatingTexts; }
    bool IsBouncing() const { return bouncing; }

    void Awake() override;
    // Deactivated: the routines have stopped; the units go back and the bounced thing rests.
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<PurchaseFeedback>& t);

  private:
    engine::FrameRoutine FlyingCoin(Coin coin, float delay, engine::Vec3 from, engine::Vec3 to);
    engine::FrameRoutine FloatingText(Label label, engine::Vec3 from);
    engine::FrameRoutine Bouncing(engine::Ref<engine::Transform> target, engine::Vec3 restScale);
    void EndBounce();
    engine::Vec3 CounterPosition() const;

    std::vector<Coin> flyingCoins;
    std::vector<Label> floatingTexts;
    engine::RoutineHandle bounceRoutine;
    engine::Ref<engine::Transform> bounceTarget;
    engine::Vec3 bounceRest{1, 1, 1};
    bool bouncing = false;
    int playsStarted = 0;
};

}  // namespace ZCasualGameKit
