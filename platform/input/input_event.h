// InputEvent: one queued device event (pointer move, button, scroll, touch, key) waiting for the
// next frame's latch. InputFeed builds them; Input consumes them in the order they came.
#pragma once
#include "platform/core/math.h"
#include "platform/input/key_code.h"

namespace engine {

struct InputEvent {
    enum class Kind {
        Pointer,
        ButtonDown,
        ButtonUp,
        Scroll,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        KeyDown,
        KeyUp
    };
    Kind kind = Kind::Pointer;
    Vec2 position{0, 0};  // Pointer, touches; the scroll delta for Scroll
    int id = 0;           // button index or finger id
    KeyCode key = KeyCode::None;
};

}  // namespace engine
