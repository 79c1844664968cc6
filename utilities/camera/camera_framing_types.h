// The choices a view and a camera make about framing. Scene data stores the numbers (or names).
//   CoveringType: Envelope shows the whole view, matched on one axis with room on the other;
//                 FitInside fills the screen with the view, cropped on the other axis.
//   Pivot:        which edges of the view stay flush with the frame when the frame is larger.
//   AdaptionType: what the camera changes to frame the view, its distance (Pos) or its vertical
//                 field of view (FoV).
#pragma once
#include <array>

namespace ZUtilities {

enum class CoveringType : int { FitInside = 0, Envelope = 1 };
enum class Pivot : int {
    Center = 0,
    Top = 1,
    Bottom = 2,
    Left = 3,
    Right = 4,
    TopLeft = 5,
    TopRight = 6,
    BottomLeft = 7,
    BottomRight = 8
};
enum class AdaptionType : int { Pos = 0, FoV = 1 };

constexpr auto EnumNames(CoveringType) {
    return std::to_array<const char*>({"FitInside", "Envelope"});
}
constexpr auto EnumNames(Pivot) {
    return std::to_array<const char*>(
        {"Center", "Top", "Bottom", "Left", "Right", "TopLeft", "TopRight", "BottomLeft", "BottomRight"});
}
constexpr auto EnumNames(AdaptionType) {
    return std::to_array<const char*>({"Pos", "FoV"});
}

}  // namespace ZUtilities
