// ConsumableData: the designers' data asset of one consumable (coins). Values come from the asset
// file; the constructor sets nothing beyond zeroes. Shared and read-only at run time. Only ID,
// StartingValue, IsCapped and MaximumAmount are read by the kit; the recharge fields and the
// display fields are carried for the designers and nothing acts on them.
#pragma once
#include <memory>
#include <string>

#include "platform/core/asset.h"
#include "platform/core/field_codec.h"
#include "platform/render/sprite.h"

namespace ZCasualGameKit {

class ConsumableData : public engine::Asset {
  public:
    std::string ID;  // unique key; part of the balance's store key
    std::string DisplayName;
    std::shared_ptr<engine::Sprite> Icon;
    float StartingValue = 0;  // the balance before anything was ever stored
    // Far above what any level costs, far below where a float stops counting single coins.
    static constexpr float kMostStartingValue = 1e7f;
    bool IsRechargeable = false;
    float ChargingDuration = 0;  // minutes between two charges
    float ChargeAmount = 0;
    bool IsCapped = false;
    float MaximumAmount = 0;  // the cap when IsCapped

    static void Reflect(engine::RecordBuilder<ConsumableData>& r);
    // A starting balance below 0 lets no level be played, one past any number never runs out.
    void CheckLoaded(engine::LoadContext& ctx);
};

}  // namespace ZCasualGameKit
