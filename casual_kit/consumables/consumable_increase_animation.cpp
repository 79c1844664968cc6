/*
 * Turns a gain into timed icon flights and hands the same gain to the bar's count-up. Play shows
 * the gain at once when there is no active host; otherwise it starts Playing, which gathers and
 * places the icons, then starts one UnitAnimation per icon, the pulse and the count-up. The
 * routines meet in shared members: an arriving icon raises unitJustHitBar for the pulse, and the
 * run number links a pending gain to the count-up that will show it. Playing records that gain
 * before its first wait and returns the icons at its end.
 */
#include "casual_kit/consumables/consumable_increase_animation.h"

#include <algorithm>
#include <cmath>

#include "casual_kit/consumables/consumable.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/timed_phase.h"
#include "platform/core/transform.h"
#include "platform/input/screen.h"
#include "utilities/helpers/yielders.h"

namespace ZCasualGameKit {

namespace {
constexpr float kTiny = 0.0001f;

// The reference is resolved at each call, so a routine whose icon no longer exists carries on
// without effect.
void SetScale(const ConsumableAnimation::Unit& unit, engine::Vec3 scale) {
    if (auto* rt = unit.get()) rt->transform().localScale = scale;
}

void SetPosition(const ConsumableAnimation::Unit& unit, engine::Vec3 world) {
    if (auto* rt = unit.get()) rt->transform().SetPosition(world);
}

engine::Vec3 PositionOf(const ConsumableAnimation::Unit& unit) {
    auto* rt = unit.get();
    return rt ? rt->transform().position() : engine::Vec3(0, 0, 0);
}

// The rectangle at the root of the unit's hierarchy (the canvas the icons live in).
engine::RectTransform* RootRect(engine::RectTransform& unit) {
    engine::Transform* t = &unit.transform();
    while (t->parent()) t = t->parent();
    return t->gameObject().GetComponent<engine::RectTransform>();
}

// A uniformly random point inside the unit disc.
engine::Vec2 InsideUnitCircle() {
    // The square root keeps the density even, because area grows with the square of the radius: a
    // draw of 0.25 gives radius 0.5, and that inner disc is a quarter of the area. A plain draw
    // would crowd the icons at the centre.
    float r = std::sqrt(engine::Random::Value());
    float angle = engine::Random::Range(0.f, 6.2831853f);
    return {r * std::cos(angle), r * std::sin(angle)};
}

void RemoveFirst(std::vector<ConsumableAnimation::Unit>& list, const ConsumableAnimation::Unit& unit) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->id() == unit.id()) {
            list.erase(it);
            return;
        }
}
}  // namespace

int ConsumableIncreaseAnimation::VisualUnitsFor(const ConsumableIncreaseAnimationData& data,
                                                float addedUnits) {
    // With 10 visuals per 100 units, a gain of 25 gives 2.5 and rounds up to 3 icons. A negative
    // gain or NaN ends as 0 below, before the minimum applies.
    float visuals = addedUnits / 100.f * static_cast<float>(data.VisualsPer100Units);
    float up = std::ceil(visuals);
    // Saturated before the conversion: a float past the int range (or NaN) has no defined int.
    int n = !(up > 0) ? 0
                      : (up >= static_cast<float>(kVisualUnitsCeiling) ? kVisualUnitsCeiling
                                                                       : static_cast<int>(up));
    // The minimum is tested first and so wins over a smaller maximum: with minimum 5 and maximum
    // 3, a gain worth 1 icon shows 5.
    if (n < data.MinimumVisualUnits) return std::min(data.MinimumVisualUnits, kVisualUnitsCeiling);
    if (data.MaximumVisualUnits >= 1 && n > data.MaximumVisualUnits) return data.MaximumVisualUnits;
    return n;
}

float ConsumableIncreaseAnimation::GetShowingUnitsRadius(const ConsumableIncreaseAnimationData& data,
                                                         bool forceRefresh) {
    // Negative means not measured yet. The scale turns the canvas's local size into world units: a
    // 1080 by 1920 canvas at scale 0.5 gives 540, half of which is cached as 270, and a percentage
    // of 0.2 then makes a radius of 54.
    if (cachedShowingUnitRadiusDimension < 0 || forceRefresh) {
        float dimension;
        if (engine::RectTransform* canvas = canvasRT.get()) {
            engine::Rect r = canvas->rect();
            dimension = (r.width > r.height ? r.height : r.width) * canvas->transform().lossyScale().x;
        } else {
            dimension = static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height()));
        }
        cachedShowingUnitRadiusDimension = dimension * 0.5f;
    }
    float percentage = data.ShowingUnitsRadiusPercentage;
    if (cachedShowingUnitRadius >= 0 && !forceRefresh &&
        std::fabs(cachedShowingUnitRadiusPercentage - percentage) <= 0.001f)
        return cachedShowingUnitRadius;
    float radius = percentage > kTiny ? cachedShowingUnitRadiusDimension * percentage : 0.f;
    cachedShowingUnitRadius = radius;
    cachedShowingUnitRadiusPercentage = percentage;
    return radius;
}

engine::Vec3 ConsumableIncreaseAnimation::SpawnCentre(const ConsumableIncreaseAnimationData& data) const {
    engine::Vec3 canvasCentre;
    if (engine::RectTransform* canvas = canvasRT.get()) {
        canvasCentre = canvas->transform().position();
    } else {
        // No canvas known (no icon yet): a screen-space canvas is centred on the screen.
        canvasCentre = {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f, 0.f};
    }
    if (data.ShowingUnitsCustomPosition)
        return {data.ShowingUnitsCustomPosition->x, data.ShowingUnitsCustomPosition->y, canvasCentre.z};
    return canvasCentre;
}

void ConsumableIncreaseAnimation::Play(const ConsumableIncreaseAnimationData& data, Consumable* consumable,
                                       float addedUnits, std::vector<Unit> alreadyHeldVisualUnits) {
    engine::Component* host = player.get();
    if (!consumable) return;
    if (!host || !host->hasOwner() || !host->gameObject().activeInHierarchy()) {
        engine::Log::Error(
            "The consumable animation has no active host to run on; the gain is shown at once");
        // The icons taken over have no burst left to return them, so they go back here. The
        // balance already holds the gain, which is why the bar can be set straight to it.
        consumable->AnimationUnitsPool.ReleaseUnits(alreadyHeldVisualUnits, /*reparent=*/true);
        if (ConsumableBar* bar = consumable->Bar.get()) bar->SetAmount(consumable->Units());
        return;
    }
    // The routines outlive this call, while `data` is just a reference to the caller's record.
    auto settings = std::make_shared<const ConsumableIncreaseAnimationData>(data);
    playingEnum = host->StartRoutine(
        Playing(std::move(settings), consumable, addedUnits, std::move(alreadyHeldVisualUnits)));
}

std::vector<ConsumableAnimation::Unit> ConsumableIncreaseAnimation::GatherUnits(Consumable& consumable, int n,
                                                                                std::vector<Unit> taken) {
    auto& pool = consumable.AnimationUnitsPool;
    if (taken.empty()) return pool.RequestUnits(n, nullptr, /*activateUnit=*/true);
    // A negative n counts as zero. With 5 icons taken over, n = 3 sends 2 back to the pool and n =
    // 8 requests 3 more.
    size_t want = static_cast<size_t>(std::max(n, 0));
    if (taken.size() > want) {
        std::vector<Unit> surplus(taken.begin() + static_cast<std::ptrdiff_t>(want), taken.end());
        taken.resize(want);
        pool.ReleaseUnits(surplus, /*reparent=*/true);
    } else if (taken.size() < want) {
        std::vector<Unit> more =
            pool.RequestUnits(n - static_cast<int>(taken.size()), nullptr, /*activateUnit=*/true);
        taken.insert(taken.end(), more.begin(), more.end());
    }
    return taken;
}

engine::FrameRoutine ConsumableIncreaseAnimation::Playing(Settings data, Consumable* consumable,
                                                          float addedUnits, std::vector<Unit> taken) {
    // The reference holds across the waits because the shared pointer parameter lives in the
    // coroutine's own frame.
    const ConsumableIncreaseAnimationData& s = *data;
    int runNumber = ++animationsPlayed;
    isUnitAnimationPlaying = true;
    // The gain is stored already; the bar leaves it out until this run's count-up counts it.
    AddPendingGain(runNumber, addedUnits);

    int n = VisualUnitsFor(s, addedUnits);
    std::vector<Unit> units = GatherUnits(*consumable, n, std::move(taken));
    heldVisualUnits.insert(heldVisualUnits.end(), units.begin(), units.end());
    // The canvas is found through the first icon, and this must come before the radius and the
    // centre are computed, since both fall back to the screen without it.
    if (!units.empty() && !canvasRT && units.front()) canvasRT = RootRect(*units.front());

    float radius = GetShowingUnitsRadius(s, /*forceRefresh=*/false);
    engine::Vec3 centre = SpawnCentre(s);
    for (const Unit& unit : units) {
        // The icons are already active, so zero scale is what hides them until their own show
        // begins.
        SetScale(unit, engine::Vec3(0, 0, 0));
        if (radius > kTiny) {
            engine::Vec2 p = InsideUnitCircle();
            SetPosition(unit, centre + engine::Vec3(radius * p.x, radius * p.y, 0));
        } else {
            SetPosition(unit, centre);
        }
    }

    if (s.ShowingAnimationStartDelay > kTiny)
        co_await ZUtilities::Yielders::GetWaitForSeconds(s.ShowingAnimationStartDelay);

    // Spread a and delay d: when the first icon reaches its hiding place, and how much later the last.
    float move = s.MoveToBar ? s.HidingUnitsMovementDuration : 0.f;
    float spread = 0, delay = 0;
    // Ten icons with the default settings: AfterSelfShow gives spread 0.07 x 9 = 0.63 and delay
    // 0.75 + 0.5 = 1.25, so the last icon arrives at 1.88 s. AfterAllShow adds the 0.63 s of
    // staggered showing to the delay, so the first arrives at 1.88 s and the last at 2.51 s.
    if (n >= 1) {
        if (s.UnitsHideStartBehaviour == HideStartBehaviour::AfterAllShow) {
            spread = s.HidingUnitsInterval * static_cast<float>(n - 1);
            delay = s.ShowingSignleUnitDuration + s.ShowingUnitsInterval * static_cast<float>(n - 1) +
                    s.HidingUnitsDelay + move;
        } else {
            spread = s.ShowingUnitsInterval * static_cast<float>(n - 1);
            delay = s.ShowingSignleUnitDuration + s.HidingUnitsDelay + move;
        }
    }

    std::optional<engine::Vec3> hidePosition;
    if (s.MoveToBar) {
        ConsumableBar* bar = consumable->Bar.get();
        if (engine::RectTransform* icon = bar ? bar->IconRT() : nullptr)
            hidePosition = icon->transform().position();
        else
            engine::Log::Error(
                "The consumable's bar has no icon for the units to fly to; they hide where they are");
    }

    engine::Component* host = player.get();
    DropEnded(runningUnitCoroutines);
    int lastWithSound = -9999;
    int count = static_cast<int>(units.size());
    for (int i = 0; i < count && host; ++i) {
        // With SingleUnitSoundSkips = 1, icons 0, 2, 4 and so on sound: 1 - 0 is not above 1, but
        // 2 - 0 is. The far negative start lets icon 0 through.
        bool playAudio = i - lastWithSound > s.SingleUnitSoundSkips;
        if (playAudio) lastWithSound = i;
        int firstOrLast = i == 0 ? 0 : (i == count - 1 ? 1 : -1);
        float spawnDelay = s.ShowingUnitsInterval * static_cast<float>(i);
        // This wait counts from the end of the icon's own show. For AfterAllShow with 3 icons,
        // showing interval 0.1 and hiding interval 0.05, the added waits are 0.2, 0.15 and 0.1; as
        // the shows end 0.1 apart, hiding starts 0.05 apart, beginning when the last icon has
        // shown.
        float hideDelay = s.HidingUnitsDelay;
        if (s.UnitsHideStartBehaviour == HideStartBehaviour::AfterAllShow)
            hideDelay += s.ShowingUnitsInterval * static_cast<float>(n - 1 - i) +
                         s.HidingUnitsInterval * static_cast<float>(i);
        engine::RoutineHandle h = host->StartRoutine(
            UnitAnimation(units[i], data, playAudio, firstOrLast, spawnDelay, hideDelay, hidePosition));
        if (h) runningUnitCoroutines.push_back(h);
    }

    // A pulse still running also serves this burst, as it reacts to the shared arrival flag. A
    // second one would write the same scale and colour in the same frames.
    if (!isBarPulseAnimationPlaying && host) {
        StopBarAnimationAndResetIt();
        DropEnded(runningBarCoroutines);
        engine::RoutineHandle h = host->StartRoutine(BarPulseAnimation(consumable, data, n));
        if (h) runningBarCoroutines.push_back(h);
    }
    if (host) {
        HandPendingGainToCountUp(runNumber);
        // The count-up waits until the first icon is due at the bar and lasts 0.25 s longer than
        // the arrivals; ten default icons give 0.88 s. While another count-up is running it gets
        // no duration of its own.
        runningBarIncrementCoroutines = host->StartRoutine(BarIncreaseAnimation(
            consumable, delay, isBarCountAnimationPlaying ? 0.f : spread + 0.25f, runNumber));
    } else {
        DropPendingGain(runNumber);  // no count-up will add it
    }
    lastConsumable = consumable;

    float finishTime = engine::Time::time() + spread + delay;
    while (engine::Time::time() < finishTime) co_await engine::NextFrame{};

    // Entries leave the held list as their icons go back; otherwise it would still name icons that
    // the pool may lend to another burst.
    for (const Unit& unit : units) RemoveFirst(heldVisualUnits, unit);
    consumable->AnimationUnitsPool.ReleaseUnits(units, /*reparent=*/true);
    // An older burst that ends while a newer one plays must leave the flag set, because the pulse
    // takes its clearing as permission to finish.
    if (runNumber == animationsPlayed) isUnitAnimationPlaying = false;
}

engine::FrameRoutine ConsumableIncreaseAnimation::UnitAnimation(Unit unit, Settings data, bool playAudio,
                                                                int firstOrLast, float spawnDelay,
                                                                float hideDelay,
                                                                std::optional<engine::Vec3> hidePosition) {
    const ConsumableIncreaseAnimationData& s = *data;
    const bool first = firstOrLast == 0;
    if (spawnDelay > kTiny) co_await ZUtilities::Yielders::GetWaitForSeconds(spawnDelay);

    if (playAudio) PlaySound(s.SingleUnitShowAC);
    if (first) PlaySound(s.GroupShowAC);
    if (float duration = s.ShowingSignleUnitDuration; duration > kTiny) {
        for (auto phase = engine::TimedPhase::Begin(duration); phase.Running(); co_await engine::NextFrame{})
            SetScale(unit, s.ShowingUnitsScale *
                               s.ShowEasingType.Ease(phase.Progress()));  // the elastic show overshoots
    }
    // The loop ends once the phase is over, possibly short of full progress, so the resting scale
    // is set explicitly. This is also the whole show when the duration counts as zero.
    SetScale(unit, engine::Vec3(1, 1, 1));

    if (hideDelay > kTiny) co_await ZUtilities::Yielders::GetWaitForSeconds(hideDelay);

    if (hidePosition) {
        if (playAudio) PlaySound(s.SingleUnitMoveAC);
        if (first) PlaySound(s.GroupMoveAC);
        engine::Vec3 p0 = PositionOf(unit);
        if (float duration = s.HidingUnitsMovementDuration; duration > kTiny) {
            for (auto phase = engine::TimedPhase::Begin(duration); phase.Running();
                 co_await engine::NextFrame{}) {
                // Unclamped, so the back easing first pulls the icon away from the bar.
                float e = s.MoveEasingType.Ease(phase.Progress());
                SetPosition(unit, p0 + (*hidePosition - p0) * e);
                SetScale(unit, s.ShowingUnitsScale + (s.ReachBarUnitsScale - s.ShowingUnitsScale) * e);
            }
        }
        // Lands the icon exactly on the target whatever the last frame's progress was, and makes
        // the whole move when the duration counts as zero.
        SetPosition(unit, *hidePosition);
        // This is a flag and not a count: icons arriving in the same frame cause a single
        // reaction, after which the pulse clears it.
        unitJustHitBar = true;
    }

    if (playAudio) PlaySound(s.SingleUnitHideAC);
    if (first) PlaySound(s.GroupHideAC);
    if (float duration = s.HidingSignleUnitDuration; duration > kTiny) {
        for (auto phase = engine::TimedPhase::Begin(duration); phase.Running(); co_await engine::NextFrame{})
            SetScale(unit, engine::Vec3(1, 1, 1) * (1 - s.HideEasingType.Ease(phase.Progress())));
    }
    SetScale(unit, engine::Vec3(0, 0, 0));
}

}  // namespace ZCasualGameKit
