// The bar's part of ConsumableIncreaseAnimation: the pulse of the icon and the number's colour,
// and the count-up of the number to the new balance.
#include "casual_kit/consumables/consumable.h"
#include "casual_kit/consumables/consumable_increase_animation.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "utilities/helpers/yielders.h"

namespace ZCasualGameKit {

engine::FrameRoutine ConsumableIncreaseAnimation::BarPulseAnimation(Consumable* consumable, Settings data,
                                                                    int units) {
    const ConsumableIncreaseAnimationData& s = *data;
    isBarPulseAnimationPlaying = true;
    ConsumableBar* bar = consumable->Bar.get();
    engine::Ref<engine::RectTransform> icon = bar ? bar->IconRT() : nullptr;
    engine::Ref<engine::Text> label = bar ? bar->AmountTXT() : nullptr;
    if (engine::Text* l = label.get()) barTXTOriginalColor = l->color;

    if (units >= 1)
        while (!unitJustHitBar) co_await engine::NextFrame{};

    const float d = kPulseDuration;
    float startTime = engine::Time::time();
    float iconStartTime = startTime;
    for (;;) {
        float now = engine::Time::time();
        if (!isUnitAnimationPlaying && now >= iconStartTime + kPulseEndMargin) {
            isBarPulseAnimationPlaying = false;
            co_return;
        }
        if (unitJustHitBar) {
            if (now > iconStartTime + kPulseRestartThreshold) iconStartTime = now - kPulseRestartOffset;
            unitJustHitBar = false;
        }
        float ti = (now - iconStartTime) / d;
        float tc = (now - startTime) / d;
        if (ti > 1) ti = tc = 2 - ti;  // falling: the colour falls with the icon
        if (engine::RectTransform* i = icon.get())
            i->transform().localScale =
                engine::Vec3(1, 1, 1) +
                (s.BarUnitIconIncreaseScale - engine::Vec3(1, 1, 1)) * engine::Clamp01(ti);
        if (engine::Text* l = label.get())
            l->color =
                barTXTOriginalColor + (s.BarInreasingColor - barTXTOriginalColor) * engine::Clamp01(tc);
        co_await engine::NextFrame{};
    }
}

engine::FrameRoutine ConsumableIncreaseAnimation::BarIncreaseAnimation(Consumable* consumable, float delay,
                                                                       float duration, int run) {
    engine::RoutineHandle me = co_await engine::ThisRoutine{};
    if (delay > 0.0001f) co_await ZUtilities::Yielders::GetWaitForSeconds(delay);

    if (engine::Component* host = player.get(); host && lastBarIncrementCoroutines.IsRunning())
        host->StopRoutine(lastBarIncrementCoroutines);
    // From now on this run's gain belongs on the bar.
    DropPendingGain(run);
    isBarCountAnimationPlaying = true;
    lastBarIncrementCoroutines = me;
    engine::Ref<ConsumableBar> bar = consumable->Bar;
    countFrom = bar ? bar->Amount() : 0.f;
    countPhase = engine::TimedPhase::Begin(duration);
    for (;;) {
        // The target is read every frame, so that whatever changed the balance meanwhile (a
        // deduction, a direct or hidden change) is where the count-up ends.
        const float targetValue = BarTarget(*consumable);
        if (!countPhase.Running()) {
            if (ConsumableBar* b = bar.get()) b->SetAmount(targetValue);
            isBarCountAnimationPlaying = false;
            co_return;
        }
        if (ConsumableBar* b = bar.get()) b->SetAmount(CountUpValue(targetValue));
        co_await engine::NextFrame{};
    }
}

}  // namespace ZCasualGameKit
