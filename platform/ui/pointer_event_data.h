// PointerEventData: what the event system tells a pointer handler about one pointer (the mouse,
// id -1, or a finger by its id): where it is and was pressed, how far it moved this frame, and
// the objects it pressed and drags. Valid only during the call; keep copies, not references.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

struct PointerEventData {
    static constexpr int kMousePointerId = -1;

    int pointerId = kMousePointerId;
    Vec2 position{0, 0};                    // pixels, origin bottom left
    Vec2 delta{0, 0};                       // movement since the previous frame
    Vec2 pressPosition{0, 0};               // where the press began
    Ref<GameObject> pointerCurrentRaycast;  // topmost raycast target under the pointer now
    Ref<GameObject> pointerPressRaycast;    // topmost raycast target when pressed
    Ref<GameObject> pointerPress;           // the object that took the press (down or click handler)
    Ref<GameObject> pointerDrag;            // the object that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
};

}  // namespace engine
