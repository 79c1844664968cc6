/*
 * Ties the designers' consumable asset to the loader: Reflect pairs each key in the asset file
 * with a member, and CheckLoaded then replaces a starting balance the game could not use.
 */
#include "casual_kit/consumables/consumable_data.h"

#include <cmath>

#include "platform/core/number_text.h"
#include "platform/data/data_asset.h"

namespace ZCasualGameKit {

void ConsumableData::Reflect(engine::RecordBuilder<ConsumableData>& r) {
    r.Field("ID", &ConsumableData::ID)
        .Field("DisplayName", &ConsumableData::DisplayName)
        .Field("Icon", &ConsumableData::Icon)
        .Field("StartingValue", &ConsumableData::StartingValue)
        .Field("IsRechargeable", &ConsumableData::IsRechargeable)
        .Field("ChargingDuration", &ConsumableData::ChargingDuration)
        .Field("ChargeAmount", &ConsumableData::ChargeAmount)
        .Field("IsCapped", &ConsumableData::IsCapped)
        .Field("MaximumAmount", &ConsumableData::MaximumAmount);
}

void ConsumableData::CheckLoaded(engine::LoadContext& ctx) {
    // Both limits are accepted, so 0 and 10000000 pass, while -1, 10000001, NaN and infinity go on
    // to the error.
    if (std::isfinite(StartingValue) && StartingValue >= 0 && StartingValue <= kMostStartingValue) return;
    engine::LocationScope at(ctx, "StartingValue");
    ctx.Error("a starting balance of " + engine::ToText(StartingValue) + " cannot be played (0 to " +
              engine::ToText(kMostStartingValue) + "); read as 0");
    // Reset only after the message is built, so the error still shows the rejected number.
    StartingValue = 0;
}

TINTTOWN_DATA_ASSET(ConsumableData);

}  // namespace ZCasualGameKit
