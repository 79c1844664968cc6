// ConsumableIncreaseAnimationData: the designers' settings of one coin burst (a plain record;
// each consumable has a default one and callers may pass their own). How many icons a gain shows,
// where they appear, how they show, fly to the bar and hide, with which easings and sounds, and
// how the bar pulses. Every easing and sound default is a fresh value per record. The optional
// custom position is null (the canvas centre) or [x, y] in scene data.
#pragma once
#include <array>
#include <optional>

#include "platform/core/field_codec.h"
#include "platform/core/math.h"
#include "utilities/audio/sfx_audio_clip.h"
#include "utilities/motion/easing_type.h"

namespace engine {
// An optional 2D point: null for none, else [x, y].
template <>
struct FieldCodec<std::optional<Vec2>> {
    static bool Read(const Json& j, std::optional<Vec2>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        Vec2 v{};
        if (!FieldCodec<Vec2>::Read(j, v, ctx)) return false;
        out = v;
        return true;
    }
    static void Remap(std::optional<Vec2>&, const IdRemap&) {}
};
}  // namespace engine

namespace ZCasualGameKit {

// When the icons start hiding. Stored by value.
enum class HideStartBehaviour : int {
    AfterSelfShow = 0,  // each icon on its own schedule after its own show
    AfterAllShow = 1,   // one after another once all have shown
};
constexpr auto EnumNames(HideStartBehaviour) {
    return std::to_array<const char*>({"AfterSelfShow", "AfterAllShow"});
}

struct ConsumableIncreaseAnimationData {
    int VisualsPer100Units = 10;
    int MinimumVisualUnits = 1;
    int MaximumVisualUnits = 0;  // 0 or less: unlimited
    float ShowingAnimationStartDelay = 0;
    std::optional<engine::Vec2> ShowingUnitsCustomPosition;  // world x, y; none: the canvas centre
    engine::Vec3 ShowingUnitsScale{1, 1, 1};
    float ShowingSignleUnitDuration = 0.75f;
    float ShowingUnitsInterval = 0.07f;
    float ShowingUnitsRadiusPercentage = 0.2f;  // of half the canvas's smaller side
    ZUtilities::EasingType ShowEasingType{
        ZUtilities::MotionType::EaseOutElastic,
        ZUtilities::EasingEquationsParameters(ZUtilities::EaseInOutElasticParameters(0.4f))};
    HideStartBehaviour UnitsHideStartBehaviour = HideStartBehaviour::AfterSelfShow;
    float HidingUnitsDelay = 0;
    float HidingUnitsInterval = 0.07f;  // AfterAllShow only
    bool MoveToBar = true;
    engine::Vec3 ReachBarUnitsScale{1, 1, 1};
    float HidingUnitsMovementDuration = 0.5f;
    float HidingSignleUnitDuration = 0;
    ZUtilities::EasingType MoveEasingType{
        ZUtilities::MotionType::EaseInBack,
        ZUtilities::EasingEquationsParameters(ZUtilities::EaseInOutBackParameters(0.9f))};
    ZUtilities::EasingType HideEasingType{ZUtilities::MotionType::EaseOut,
                                          ZUtilities::EasingEquationsParameters()};
    engine::Color BarInreasingColor{0.992f, 0.843f, 0.023f, 1.f};
    engine::Vec3 BarUnitIconIncreaseScale{1.2f, 1.2f, 1.2f};
    ZUtilities::SFXAudioClip SingleUnitShowAC = UnitSound();
    ZUtilities::SFXAudioClip SingleUnitMoveAC = UnitSound();
    ZUtilities::SFXAudioClip SingleUnitHideAC = UnitSound();
    int SingleUnitSoundSkips = 1;  // after an icon that sounded, this many stay silent
    ZUtilities::SFXAudioClip GroupShowAC = GroupSound();
    ZUtilities::SFXAudioClip GroupMoveAC = GroupSound();
    ZUtilities::SFXAudioClip GroupHideAC = GroupSound();

    static void Reflect(engine::RecordBuilder<ConsumableIncreaseAnimationData>& r);

  private:
    static ZUtilities::SFXAudioClip UnitSound() {
        return ZUtilities::SFXAudioClip(nullptr, ZUtilities::FloatRange(0.5f, 0.6f),
                                        ZUtilities::FloatRange(0.8f, 1.2f));
    }
    static ZUtilities::SFXAudioClip GroupSound() {
        return ZUtilities::SFXAudioClip(nullptr, ZUtilities::FloatRange(0.8f, 1.0f),
                                        ZUtilities::FloatRange(0.8f, 1.2f));
    }
};

}  // namespace ZCasualGameKit
