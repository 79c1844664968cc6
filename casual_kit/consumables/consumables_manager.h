// ConsumablesManager: the one registry of the player's consumables (coins), reached through
// `Instance`, set at creation. Other code adds and deducts units by consumable ID and never
// touches a balance: balances live only in the preference store (see Consumable), so a read
// always reflects the last write. Gains are shown by the consumable's coin burst (or at once with
// the animation disabled), deductions and direct sets update the bar at once; `hidden` changes the
// balance and leaves the bar alone. An unregistered ID logs
// "There's no consumable with the given id ({0})" and changes nothing. The manager owns its
// consumable records and hosts every routine of their animations. Main thread only.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "casual_kit/consumables/consumable.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/ui/ui_panel.h"

namespace ZCasualGameKit {

class ConsumablesManager : public engine::Component {
  public:
    using Consumable = ZCasualGameKit::Consumable;

    static inline engine::Ref<ConsumablesManager> Instance;

    // Scene-set; fixed once the manager has awoken (its routines hold the records' addresses).
    std::vector<Consumable> consumables;
    engine::Ref<engine::UiPanel> defaultOutOfUnitsUIEG;

    // animation none: the consumable's default settings. A capped gain is cut to what fits.
    void AddUnits(std::string_view consumableID, float units,
                  const ConsumableIncreaseAnimationData* animation = nullptr, bool disableAnimation = false,
                  bool hidden = false);
    // False (nothing written) when the balance would go below 0; then shows the out-of-units
    // panel (the consumable's override, else the default) if asked.
    bool DeductUnits(std::string_view consumableID, float units, bool displayOutOfUnitsUIEG,
                     bool hidden = false);
    // Shows a gain that is already stored (added hidden): the burst and count-up of AddUnits, with
    // the balance left as it is, so a gain can be saved at once and shown later.
    void PlayIncreaseAnimation(std::string_view consumableID, float units,
                               const ConsumableIncreaseAnimationData* animation = nullptr);
    // Stores the value as it is (no cap).
    void SetConsumableUnits(std::string_view consumableID, float units, bool hidden = false);
    // The balance, or -1 for an unregistered ID.
    float GetConsumableUnits(std::string_view consumableID);

    // The registered record, or none.
    Consumable* Find(std::string_view consumableID);

    void Awake() override;
    void Start() override;
    // Deactivated: the bursts' routines have stopped; their icons go back and the bars settle.
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<ConsumablesManager>& t);

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    // Logs the unregistered ID and returns none.
    Consumable* Registered(std::string_view consumableID);
    // Bindable forms (scene-data buttons pass ints, floats, bools and texts only).
    void AddUnitsBound(std::string consumableID, float units, bool disableAnimation, bool hidden);
    void DeductUnitsBound(std::string consumableID, float units, bool displayOutOfUnitsUIEG, bool hidden);
    void SetConsumableUnitsBound(std::string consumableID, float units, bool hidden);

    std::unordered_map<std::string, Consumable*, Hash, std::equal_to<>> consumablesDict;
};

}  // namespace ZCasualGameKit
