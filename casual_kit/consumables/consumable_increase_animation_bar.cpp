// The bar's part of ConsumableIncreaseAnimation: the pulse of the icon and the number's colour,
// and the count-up of the number to the new balance.
#include <cmath>

#include "casual_kit/consumables/consumable.h"
#include "casual_kit/consumables/consumable_increase_animation.h"
#include "casual_kit/consumables/this_routine.h"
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
                                                                       float duration) {
    engine::RoutineHandle me = co_await ThisRoutine{};
    const float targetValue = consumable->Units();  // the balance as the gain left it
    if (delay > 0.0001f) co_await ZUtilities::Yielders::GetWaitForSeconds(delay);

    if (engine::Component* host = player.get(); host && lastBarIncrementCoroutines.IsRunning())
        host->StopRoutine(lastBarIncrementCoroutines);
    isBarCountAnimationPlaying = true;
    lastBarIncrementCoroutines = me;
    engine::Ref<ConsumableBar> bar = consumable->Bar;
    const float startNumber = bar ? bar->Amount() : 0.f;
    const float startTime = engine::Time::time();
    for (;;) {
        float now = engine::Time::time();
        if (now >= startTime + duration) {
            if (ConsumableBar* b = bar.get()) b->SetAmount(targetValue);
            isBarCountAnimationPlaying = false;
            co_return;
        }
        // Whole numbers on the way (toward zero); only the end shows the exact balance.
        float t = engine::Clamp01((now - startTime) / duration);
        if (ConsumableBar* b = bar.get())
            b->SetAmount(std::trunc(engine::LerpUnclamped(startNumber, targetValue, t)));
        co_await engine::NextFrame{};
    }
}

}  // namespace ZCasualGameKit
