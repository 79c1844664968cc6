#include "casual_kit/consumables/consumable.h"

#include <cmath>

#include "casual_kit/consumables/consumable_animator.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/services/pref_store.h"

namespace ZCasualGameKit {

namespace {
constexpr engine::LogSource kLog{"Consumable"};  // the start of this record's lines
}  // namespace

Consumable::Consumable() : Animator(std::make_unique<ConsumableAnimator>()) {}

Consumable::Consumable(const Consumable& o)
    : Data(o.Data),
      Bar(o.Bar),
      DefaultIncreaseAnimationData(o.DefaultIncreaseAnimationData),
      AnimationUnitsPool(o.AnimationUnitsPool),
      ReusePreviousUnits(o.ReusePreviousUnits),
      OutOfUnitsUIEGOverride(o.OutOfUnitsUIEGOverride),
      Animator(std::make_unique<ConsumableAnimator>()) {}

Consumable& Consumable::operator=(const Consumable& o) {
    if (this != &o) *this = Consumable(o);
    return *this;
}

Consumable::Consumable(Consumable&&) noexcept = default;
Consumable& Consumable::operator=(Consumable&&) noexcept = default;
Consumable::~Consumable() = default;

const std::string& Consumable::StoreKey() const {
    static const std::string none;
    const std::string& id = Data ? Data->ID : none;
    if (key.empty() || keyFor != id) {
        key = engine::Format("CONSUMABLE_{0}_UNITS", {id});
        keyFor = id;
    }
    return key;
}

float Consumable::Units() const {
    if (!Data) return 0;
    engine::PrefStore* store = engine::PrefStore::Current();
    if (!store) return Data->StartingValue;
    const float v = store->GetFloat(StoreKey(), Data->StartingValue);
    // Saved data: an infinite, undefined or negative balance reads as the starting value, as a
    // missing one would, until the next change stores a sound one.
    if (std::isfinite(v) && v >= 0) return v;
    if (!damageReported)
        engine::Log::Error(
            engine::Format("The stored balance of {0} ({1}) is not a number of units; reading {2}",
                           {StoreKey(), engine::ToText(v), engine::ToText(Data->StartingValue)}));
    damageReported = true;
    return Data->StartingValue;
}

void Consumable::SetUnits(float units) const {
    engine::PrefStore* store = engine::PrefStore::Current();
    if (!Data || !store)
        return engine::Fail(kLog,
                            "the balance could not be stored: no preference store or no consumable data");
    // One line per change, the amount signed and the new balance: "coins +25 -> 125". Every
    // change passes here, so the log alone accounts for a balance (kill tests keep a ledger of it).
    const float before = Units();
    store->SetFloat(StoreKey(), units);
    if (units == before) return;
    const float change = units - before;
    engine::Log::Info(engine::Format("{0} {1}{2} -> {3}", {Data->ID, change >= 0 ? "+" : "",
                                                           engine::ToText(change), engine::ToText(units)}));
}

void Consumable::Reflect(engine::RecordBuilder<Consumable>& r) {
    r.Field("Data", &Consumable::Data)
        .Field("Bar", &Consumable::Bar)
        .Field("DefaultIncreaseAnimationData", &Consumable::DefaultIncreaseAnimationData)
        .Field("AnimationUnitsPool", &Consumable::AnimationUnitsPool)
        .Field("ReusePreviousUnits", &Consumable::ReusePreviousUnits)
        .Field("OutOfUnitsUIEGOverride", &Consumable::OutOfUnitsUIEGOverride);
}

}  // namespace ZCasualGameKit
