/*
 * Keeps the balances of the game's consumables and makes their bars follow. Awake builds the
 * lookup by id, and the public calls go through it, so they find nothing before Awake has run. A
 * balance change checks the id and the amount, notes what the bar is heading for, stores the new
 * balance and only then starts an animation or a direct update. The stored balance is therefore
 * right at once, while the bar may lag behind it.
 */
#include "casual_kit/consumables/consumables_manager.h"

#include <cmath>

#include "casual_kit/consumables/consumable_animator.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "utilities/audio/sfx_player.h"

namespace ZCasualGameKit {

namespace {
ZUtilities::SFXPlayer* SoundPlayer() {
    return ZUtilities::SFXPlayer::Instance.get();
}

// A NaN or infinite amount would poison the stored balance for good.
bool FiniteAmount(const ConsumablesManager& manager, float units, std::string_view consumableID) {
    if (std::isfinite(units)) return true;
    return engine::Fail(manager,
                        engine::Format("The amount for the consumable ({0}) is not a number; nothing changed",
                                       {consumableID}),
                        false);
}
}  // namespace

// The lookup holds pointers into the consumables vector, so adding or removing elements after this
// point would leave them dangling.
void ConsumablesManager::Awake() {
    Instance = this;
    consumablesDict.clear();
    for (size_t i = 0; i < consumables.size(); ++i) {
        Consumable& c = consumables[i];
        if (!c.Data) {
            engine::Log::Error(engine::Format("The consumable at {0} has no data asset and is not registered",
                                              {engine::ToText(static_cast<int>(i))}));
            continue;
        }
        // Registration comes before any set-up, so a second consumable with the same id is skipped
        // whole: its pool and animator are not initialised and its bar is not written here.
        if (!consumablesDict.emplace(c.Data->ID, &c).second) {
            engine::Log::Error(
                engine::Format("Two consumables share the id ({0}); the first one is kept", {c.Data->ID}));
            continue;
        }
        c.AnimationUnitsPool.Initialize();
        c.Animator->Initialize(this, SoundPlayer());
        // The bar starts at the current balance without a count-up.
        if (ConsumableBar* bar = c.Bar.get()) bar->SetAmount(c.Units());
    }
}

void ConsumablesManager::Start() {
    // A sound player created after the manager in the same scene load is picked up here.
    for (auto& [id, c] : consumablesDict) c->Animator->Initialize(this, SoundPlayer());
}

void ConsumablesManager::OnDisable() {
    // Only a deactivation stops the routines; a scene teardown or a disabled component does not.
    if (!hasOwner() || gameObject().activeInHierarchy()) return;
    // The burst routines run on this component's object and end with its deactivation, possibly
    // halfway through a burst, so each animation has to be settled here.
    for (auto& [id, c] : consumablesDict) c->Animator->increaseAnimation().SettleAfterHostStopped(*c);
}

namespace {}  // namespace

ConsumablesManager::Consumable* ConsumablesManager::Find(std::string_view consumableID) {
    auto it = consumablesDict.find(consumableID);
    return it == consumablesDict.end() ? nullptr : it->second;
}

// Find with a report: an unknown id is logged and the caller still gets null, so each caller must
// test the result.
ConsumablesManager::Consumable* ConsumablesManager::Registered(std::string_view consumableID) {
    Consumable* c = Find(consumableID);
    if (!c)
        return engine::Fail(engine::kWordForWord,
                            engine::Format("There's no consumable with the given id ({0})", {consumableID}),
                            c);
    return c;
}

void ConsumablesManager::AddUnits(std::string_view consumableID, float units,
                                  const ConsumableIncreaseAnimationData* animation, bool disableAnimation,
                                  bool hidden) {
    Consumable* c = Registered(consumableID);
    if (!c || !FiniteAmount(*this, units, consumableID)) return;
    ConsumableIncreaseAnimation& shown = c->Animator->increaseAnimation();
    // Must be read before SetUnits, because the bar's target follows the balance and the old value
    // could not be recovered afterwards.
    const float shownBefore = shown.BarTarget(*c);
    float balance = c->Units() + units;
    // Trims the gain along with the balance so that the burst shows only what was really added.
    // With a cap of 100, a balance of 90 and a gain of 30, the sum is 120, units drops by 20 to 10
    // and the balance becomes 100. If the balance was already 130, a gain of 10 gives 140, units
    // becomes -30 and the balance falls to 100.
    if (c->Data->IsCapped && balance > c->Data->MaximumAmount) {
        units -= balance - c->Data->MaximumAmount;
        balance = c->Data->MaximumAmount;
    }
    c->SetUnits(balance);
    // The bar is not told of a hidden change, but a count-up that is running reads its target
    // every frame and so ends at the new balance.
    if (hidden) return;
    if (disableAnimation) {
        shown.ShowBalanceChange(*c, shownBefore);
        return;
    }
    // The balance is already stored, so a burst that is cut short costs the player nothing.
    // Without settings from the caller, the consumable's own defaults apply.
    c->Animator->PlayIncrease(animation ? *animation : c->DefaultIncreaseAnimationData, c, units,
                              c->ReusePreviousUnits);
    // A gain cut below nothing (the balance was above the cap) lowers the balance: shown at once.
    if (units < 0) shown.ShowBalanceChange(*c, shownBefore);
}

// Plays the burst for a gain without changing the balance, for instance one stored earlier by
// AddUnits with hidden set.
void ConsumablesManager::PlayIncreaseAnimation(std::string_view consumableID, float units,
                                               const ConsumableIncreaseAnimationData* animation) {
    Consumable* c = Registered(consumableID);
    if (!c || !FiniteAmount(*this, units, consumableID)) return;
    c->Animator->PlayIncrease(animation ? *animation : c->DefaultIncreaseAnimationData, c, units,
                              c->ReusePreviousUnits);
}

bool ConsumablesManager::DeductUnits(std::string_view consumableID, float units, bool displayOutOfUnitsUIEG,
                                     bool hidden) {
    Consumable* c = Registered(consumableID);
    if (!c || !FiniteAmount(*this, units, consumableID)) return false;
    const float shownBefore = c->Animator->increaseAnimation().BarTarget(*c);
    float balance = c->Units() - units;
    // Spending the exact balance is allowed: 50 from 50 leaves 0 and returns true. Taking 51 from
    // 50 would give -1, so nothing is stored and the call returns false.
    if (balance >= 0) {
        c->SetUnits(balance);
        if (!hidden) c->Animator->increaseAnimation().ShowBalanceChange(*c, shownBefore);
        return true;
    }
    if (displayOutOfUnitsUIEG) {
        // The consumable's own panel wins over the manager's default; with neither set, the false
        // result is the only sign of the refusal.
        engine::UiPanel* panel =
            c->OutOfUnitsUIEGOverride ? c->OutOfUnitsUIEGOverride.get() : defaultOutOfUnitsUIEG.get();
        if (panel) panel->ChangeVisibility(/*visible=*/true, /*trivial=*/false);
    }
    return false;
}

void ConsumablesManager::SetConsumableUnits(std::string_view consumableID, float units, bool hidden) {
    Consumable* c = Registered(consumableID);
    if (!c || !FiniteAmount(*this, units, consumableID)) return;
    const float shownBefore = c->Animator->increaseAnimation().BarTarget(*c);
    c->SetUnits(units);
    if (!hidden) c->Animator->increaseAnimation().ShowBalanceChange(*c, shownBefore);
}

// An unknown id yields -1 besides the logged error.
float ConsumablesManager::GetConsumableUnits(std::string_view consumableID) {
    Consumable* c = Registered(consumableID);
    return c ? c->Units() : -1.f;
}

// The Bound variants are what Reflect registers as operations. They have no parameter for burst
// settings, so the null passed here selects the consumable's defaults.
void ConsumablesManager::AddUnitsBound(std::string consumableID, float units, bool disableAnimation,
                                       bool hidden) {
    AddUnits(consumableID, units, nullptr, disableAnimation, hidden);
}

// The result is dropped, so a caller bound to this operation is not told whether the units were
// paid.
void ConsumablesManager::DeductUnitsBound(std::string consumableID, float units, bool displayOutOfUnitsUIEG,
                                          bool hidden) {
    DeductUnits(consumableID, units, displayOutOfUnitsUIEG, hidden);
}

void ConsumablesManager::SetConsumableUnitsBound(std::string consumableID, float units, bool hidden) {
    SetConsumableUnits(consumableID, units, hidden);
}

void ConsumablesManager::Reflect(engine::TypeBuilder<ConsumablesManager>& t) {
    t.Field("consumables", &ConsumablesManager::consumables)
        .Field("defaultOutOfUnitsUIEG", &ConsumablesManager::defaultOutOfUnitsUIEG)
        .Operation("AddUnits", &ConsumablesManager::AddUnitsBound)
        .Operation("DeductUnits", &ConsumablesManager::DeductUnitsBound)
        .Operation("SetConsumableUnits", &ConsumablesManager::SetConsumableUnitsBound);
}

TINTTOWN_COMPONENT(ConsumablesManager);

}  // namespace ZCasualGameKit
