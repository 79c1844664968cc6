/*
 * Ties the text field names of a consumable's asset to the members they fill, then registers the
 * type as a data asset.
 */
#include "casual_kit/consumables/consumable_data.h"

#include "platform/data/data_asset.h"

namespace ZCasualGameKit {

void ConsumableData::Reflect(engine::RecordBuilder<ConsumableData>& r) {
    // The strings stand apart from the member names, so renaming a member leaves them as they are.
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

TINTTOWN_DATA_ASSET(ConsumableData);

}  // namespace ZCasualGameKit
