// Touch: one finger on the screen as the frame sees it. A touch is Began in the frame it lands,
// Moved or Stationary while it stays, and Ended (or Canceled) in the frame it lifts; it is gone
// from the next frame on. Positions are pixels with the origin at the bottom left.
#pragma once
#include "platform/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

}  // namespace engine
