// FlashData: one coloured screen flash, copied by value: fade in to Power, hold, fade out.
#pragma once
#include "platform/core/field_codec.h"
#include "platform/core/math.h"

namespace ZUtilities {

struct FlashData {
    engine::Color Color = engine::kWhite;  // its alpha is ignored
    float Power = 1.f;                     // peak opacity, 0 to 1
    float ShowDuration = 0;                // fade-in seconds
    float VisibleDuration = 0;             // seconds held at Power
    float HideDuration = 0;                // fade-out seconds

    static void Reflect(engine::RecordBuilder<FlashData>& r) {
        r.Field("Color", &FlashData::Color)
            .Field("Power", &FlashData::Power)
            .Field("ShowDuration", &FlashData::ShowDuration)
            .Field("VisibleDuration", &FlashData::VisibleDuration)
            .Field("HideDuration", &FlashData::HideDuration);
    }
};

}  // namespace ZUtilities
