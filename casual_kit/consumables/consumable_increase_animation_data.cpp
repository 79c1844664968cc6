/*
 * Lists the settings of a coin burst under the keys by which stored data names them, so that a
 * scene or a consumable can carry its own burst. The defaults live in the record's member
 * initialisers, not here; this code only pairs a key with a member.
 */
#include "casual_kit/consumables/consumable_increase_animation_data.h"

namespace ZCasualGameKit {

// Static so the names outlive the call (a returned braced list would dangle).

void ConsumableIncreaseAnimationData::Reflect(engine::RecordBuilder<ConsumableIncreaseAnimationData>& r) {
    using D = ConsumableIncreaseAnimationData;
    // The keys repeat the members' spelling letter for letter, including
    // ShowingSignleUnitDuration, HidingSignleUnitDuration and BarInreasingColor. Stored data is
    // matched by these strings, so a corrected key would no longer match data saved under the old
    // one. ShowingUnitsCustomPosition goes through the codec in the header, where null clears the
    // point and [x, y] sets it.
    r.Field("VisualsPer100Units", &D::VisualsPer100Units)
        .Field("MinimumVisualUnits", &D::MinimumVisualUnits)
        .Field("MaximumVisualUnits", &D::MaximumVisualUnits)
        .Field("ShowingAnimationStartDelay", &D::ShowingAnimationStartDelay)
        .Field("ShowingUnitsCustomPosition", &D::ShowingUnitsCustomPosition)
        .Field("ShowingUnitsScale", &D::ShowingUnitsScale)
        .Field("ShowingSignleUnitDuration", &D::ShowingSignleUnitDuration)
        .Field("ShowingUnitsInterval", &D::ShowingUnitsInterval)
        .Field("ShowingUnitsRadiusPercentage", &D::ShowingUnitsRadiusPercentage)
        .Field("ShowEasingType", &D::ShowEasingType)
        .Field("UnitsHideStartBehaviour", &D::UnitsHideStartBehaviour)
        .Field("HidingUnitsDelay", &D::HidingUnitsDelay)
        .Field("HidingUnitsInterval", &D::HidingUnitsInterval)
        .Field("MoveToBar", &D::MoveToBar)
        .Field("ReachBarUnitsScale", &D::ReachBarUnitsScale)
        .Field("HidingUnitsMovementDuration", &D::HidingUnitsMovementDuration)
        .Field("HidingSignleUnitDuration", &D::HidingSignleUnitDuration)
        .Field("MoveEasingType", &D::MoveEasingType)
        .Field("HideEasingType", &D::HideEasingType)
        .Field("BarInreasingColor", &D::BarInreasingColor)
        .Field("BarUnitIconIncreaseScale", &D::BarUnitIconIncreaseScale)
        .Field("SingleUnitShowAC", &D::SingleUnitShowAC)
        .Field("SingleUnitMoveAC", &D::SingleUnitMoveAC)
        .Field("SingleUnitHideAC", &D::SingleUnitHideAC)
        .Field("SingleUnitSoundSkips", &D::SingleUnitSoundSkips)
        .Field("GroupShowAC", &D::GroupShowAC)
        .Field("GroupMoveAC", &D::GroupMoveAC)
        .Field("GroupHideAC", &D::GroupHideAC);
}

}  // namespace ZCasualGameKit
