/*
 * Plays a purchase by borrowing icons and labels from two pools and running one routine per
 * borrowed unit, plus at most one bounce at a time. Play notes each unit in flyingCoins or
 * floatingTexts before starting its routine; the routine animates it, restores its look, takes it
 * off the list and releases it. OnDisable does that clean-up for units whose routines were cut
 * short, so the lists must name exactly the units still out. Awake has to set up the pools before
 * they can grow.
 */
#include "casual_kit/consumables/purchase_feedback.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/timed_phase.h"
#include "platform/core/transform.h"
#include "utilities/helpers/yielders.h"
#include "utilities/motion/motion_equations.h"

namespace ZCasualGameKit {

namespace {
// Seconds; a delay or duration up to this is skipped, and the routine goes straight to its closing
// steps.
constexpr float kTiny = 0.0001f;
constexpr float kArrivalScale = 0.5f;  // a coin shrinks to this while it lands on the object

// Matches by id, not by live object, so the entry of a unit destroyed meanwhile is still found. A
// unit that is not listed changes nothing.
template <class T>
void RemoveFirst(std::vector<engine::Ref<T>>& list, const engine::Ref<T>& unit) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->id() == unit.id()) {
            list.erase(it);
            return;
        }
}
}  // namespace

// The sign is dropped first, so 80 and -80 both give "-80".
std::string PurchaseFeedback::SpendText(float amount) {
    return "-" + engine::ToText(std::fabs(amount));
}

void PurchaseFeedback::Awake() {
    coinUnitsPool.Initialize();
    floatingTextPool.Initialize();
}

// The centre of the counter's world rectangle, which its own position need not be: x 100 and width
// 60 give 130. With no counter, this component's position serves.
engine::Vec3 PurchaseFeedback::CounterPosition() const {
    if (engine::RectTransform* counter = counterRT.get()) {
        engine::Rect r = counter->GetWorldRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f, counter->transform().position().z};
    }
    return transform().position();
}

void PurchaseFeedback::Play(float amount, engine::Vec3 targetScreen, engine::Transform* bounced,
                            engine::Vec3 restScale) {
    // Checked before any pool request, so a refused call takes no units and is not counted.
    if (!hasOwner() || !gameObject().activeInHierarchy())
        return engine::Fail(*this, "is inactive; the purchase shows no feedback");
    ++playsStarted;
    const engine::Vec3 from = CounterPosition();
    // The counter's depth replaces the target's, which keeps the flight in one plane.
    const engine::Vec3 to{targetScreen.x, targetScreen.y, from.z};

    // A free choice spends nothing: no coins leave and no "-0" floats up; it still bounces.
    const bool spent = amount > 0.f;
    // A negative setting counts as 0, and the pool may still supply fewer coins than asked.
    const int n = spent ? std::max(coinsPerPurchase, 0) : 0;
    std::vector<Coin> coins = coinUnitsPool.RequestUnits(n, nullptr, true);
    // Coin i waits i intervals: at 0.08 s, four coins leave at 0, 0.08, 0.16 and 0.24 s. Listing
    // comes before the start so that a routine ending in its first step finds its entry to remove.
    for (size_t i = 0; i < coins.size(); ++i) {
        flyingCoins.push_back(coins[i]);
        StartRoutine(FlyingCoin(coins[i], coinInterval * static_cast<float>(i), from, to));
    }
    // An exhausted label pool costs only the text; coins and bounce go on.
    if (Label label = spent ? floatingTextPool.RequestUnit(nullptr, true) : Label{}) {
        label->text = SpendText(amount);
        floatingTexts.push_back(label);
        StartRoutine(FloatingText(label, from + engine::Vec3(textOffset, 0)));
    }
    if (bounced) {
        EndBounce();  // a running bounce rests before the next one starts
        // Set before the routine starts, because Bouncing clears the flag and target when it ends,
        // which may be in its first step.
        bounceTarget = engine::Ref<engine::Transform>(bounced);
        bounceRest = restScale;
        bouncing = true;
        bounceRoutine = StartRoutine(Bouncing(bounceTarget, restScale));
    }
}

engine::FrameRoutine PurchaseFeedback::FlyingCoin(Coin coin, float delay, engine::Vec3 from,
                                                  engine::Vec3 to) {
    // The pool has already activated the coin, so it is hidden at scale 0 while it waits its turn.
    if (engine::RectTransform* rt = coin.get()) {
        rt->transform().SetPosition(from);
        rt->transform().localScale = engine::Vec3(0);
    }
    if (delay > kTiny) co_await ZUtilities::Yielders::GetWaitForSeconds(delay);
    if (coinFlightDuration > kTiny) {
        for (auto phase = engine::TimedPhase::Begin(coinFlightDuration); phase.Running();
             co_await engine::NextFrame{}) {
            const float t = phase.Clamped();
            const float e = ZUtilities::MotionEquations::EaseInOut(t, 2);
            engine::Vec3 p = from + (to - from) * e;
            // The arc uses raw t, not the eased e: it adds 0 at both ends and, for a height of
            // 120, 90 pixels at t 0.25 and 120 at 0.5.
            p.y += coinArcHeight * 4.f * t * (1.f - t);
            // Pops to full size in the first fifth, shrinks while landing.
            const float grow = std::min(t * 5.f, 1.f);
            // Once grown, the coin is at 0.75 when e is 0.5 and at 0.5 on landing.
            const float scale = grow * (1.f + (kArrivalScale - 1.f) * e);
            if (engine::RectTransform* rt = coin.get()) {
                rt->transform().SetPosition(p);
                rt->transform().localScale = engine::Vec3(scale);
            }
        }
    }
    // Also reached when the coin was destroyed in flight; releasing it then lowers the pool's
    // count, unless a request has already dropped it.
    RemoveFirst(flyingCoins, coin);
    if (engine::RectTransform* rt = coin.get()) {
        rt->transform().SetPosition(to);  // landed, then back to the pool at full size
        rt->transform().localScale = engine::Vec3(1);
    }
    coinUnitsPool.ReleaseUnit(coin, true);
}

engine::FrameRoutine PurchaseFeedback::FloatingText(Label label, engine::Vec3 from) {
    if (textDuration > kTiny) {
        for (auto phase = engine::TimedPhase::Begin(textDuration); phase.Running();
             co_await engine::NextFrame{}) {
            const float t = phase.Clamped();
            if (engine::Text* text = label.get()) {
                text->transform().SetPosition(from + engine::Vec3(textDrift, 0) *
                                                         ZUtilities::MotionEquations::EaseOut(t, 2));
                engine::Color c = textColor;
                // Scales the set alpha: full up to t 0.6, half at 0.8, none at 1.
                c.a = textColor.a * (t < 0.6f ? 1.f : (1.f - t) / 0.4f);  // holds, then fades
                text->color = c;
            }
        }
    }
    RemoveFirst(floatingTexts, label);
    if (engine::Text* text = label.get()) text->color = textColor;
    floatingTextPool.ReleaseUnit(label, true);
}

engine::FrameRoutine PurchaseFeedback::Bouncing(engine::Ref<engine::Transform> target,
                                                engine::Vec3 restScale) {
    if (bounceDuration > kTiny) {
        for (auto phase = engine::TimedPhase::Begin(bounceDuration); phase.Running();
             co_await engine::NextFrame{}) {
            // Up and back once, with a small undershoot on the way down.
            const float t = phase.Clamped();
            const float s = std::sin(t * 3.14159265f) * (1.f - 0.35f * t);
            // At t 0.5, s is 0.825, so a bounceScale of 1.12 gives 1.099. Multiplying the rest
            // scale keeps uneven proportions.
            const float f = 1.f + (bounceScale - 1.f) * s;
            if (engine::Transform* tr = target.get()) tr->localScale = restScale * f;
        }
    }
    if (engine::Transform* tr = target.get()) tr->localScale = restScale;
    bouncing = false;
    bounceTarget.Reset();
}

// Stops the routine before writing the rest scale, so no later frame overwrites it. Repeated
// purchases therefore never build on a half-bounced scale.
void PurchaseFeedback::EndBounce() {
    if (!bouncing) return;
    StopRoutine(bounceRoutine);
    if (engine::Transform* tr = bounceTarget.get()) tr->localScale = bounceRest;
    bounceTarget.Reset();
    bouncing = false;
}

void PurchaseFeedback::OnDisable() {
    // The routines stopped with the object; nothing else hands these units back.
    for (const Coin& c : flyingCoins)
        if (engine::RectTransform* rt = c.get()) rt->transform().localScale = engine::Vec3(1);
    // The list is cleared only after the release, which reads it.
    coinUnitsPool.ReleaseUnits(flyingCoins, true);
    flyingCoins.clear();
    for (const Label& l : floatingTexts)
        if (engine::Text* text = l.get()) text->color = textColor;
    floatingTextPool.ReleaseUnits(floatingTexts, true);
    floatingTexts.clear();
    if (bouncing) {
        if (engine::Transform* tr = bounceTarget.get()) tr->localScale = bounceRest;
        bounceTarget.Reset();
        bouncing = false;
    }
}

// Lists the scene-set fields only; the lists of units in use and the bounce state are left out.
void PurchaseFeedback::Reflect(engine::TypeBuilder<PurchaseFeedback>& t) {
    t.Field("coinUnitsPool", &PurchaseFeedback::coinUnitsPool)
        .Field("floatingTextPool", &PurchaseFeedback::floatingTextPool)
        .Field("counterRT", &PurchaseFeedback::counterRT)
        .Field("coinsPerPurchase", &PurchaseFeedback::coinsPerPurchase)
        .Field("coinInterval", &PurchaseFeedback::coinInterval)
        .Field("coinFlightDuration", &PurchaseFeedback::coinFlightDuration)
        .Field("coinArcHeight", &PurchaseFeedback::coinArcHeight)
        .Field("textOffset", &PurchaseFeedback::textOffset)
        .Field("textDrift", &PurchaseFeedback::textDrift)
        .Field("textDuration", &PurchaseFeedback::textDuration)
        .Field("textColor", &PurchaseFeedback::textColor)
        .Field("bounceDuration", &PurchaseFeedback::bounceDuration)
        .Field("bounceScale", &PurchaseFeedback::bounceScale);
}

TINTTOWN_COMPONENT(PurchaseFeedback);

}  // namespace ZCasualGameKit
