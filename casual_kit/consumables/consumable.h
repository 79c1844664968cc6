// Consumable (ConsumablesManager::Consumable): the designers' record of one consumable inside the
// manager's list: its data asset, its bar, its default burst settings, its icon pool, the reuse
// flag and an optional out-of-units panel. Its balance lives only in the preference store under
// "CONSUMABLE_{ID}_UNITS": every read goes to the store and every write lands there at once.
// The record owns its animator (made by its constructor; a copied record gets a fresh one, since
// running routines belong to the original). The manager keeps its records in place once it has
// awoken, so the animation's routines may hold the record's address for the life of a burst.
#pragma once
#include <memory>
#include <string>

#include "casual_kit/consumables/consumable_bar.h"
#include "casual_kit/consumables/consumable_data.h"
#include "casual_kit/consumables/consumable_increase_animation_data.h"
#include "casual_kit/consumables/dynamic_pool.h"
#include "platform/core/field_codec.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_panel.h"

namespace ZCasualGameKit {

class ConsumableAnimator;

struct Consumable {
    std::shared_ptr<ConsumableData> Data;
    engine::Ref<ConsumableBar> Bar;
    ConsumableIncreaseAnimationData DefaultIncreaseAnimationData;
    DynamicPool<engine::RectTransform> AnimationUnitsPool;
    bool ReusePreviousUnits = false;
    engine::Ref<engine::UiPanel> OutOfUnitsUIEGOverride;
    std::unique_ptr<ConsumableAnimator> Animator;

    Consumable();
    Consumable(const Consumable& other);
    Consumable& operator=(const Consumable& other);
    Consumable(Consumable&&) noexcept;
    Consumable& operator=(Consumable&&) noexcept;
    ~Consumable();

    // The balance: the stored float, or Data's StartingValue when nothing is stored (0 without data).
    float Units() const;
    // Stores the balance at once and logs the change as "<ID> +<change> -> <balance>" (no line
    // when the balance stays). Without a store or data it is reported and nothing is written.
    void SetUnits(float units) const;
    // "CONSUMABLE_{0}_UNITS" with the ID; built once per ID.
    const std::string& StoreKey() const;

    static void Reflect(engine::RecordBuilder<Consumable>& r);

  private:
    mutable std::string key;
    mutable std::string keyFor;           // the ID the key was built for
    mutable bool damageReported = false;  // a stored balance that is no balance, said once
};

}  // namespace ZCasualGameKit
