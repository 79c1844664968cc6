/*
 * Translates browser events into InputFeed calls. Install registers static handlers with the
 * WebInput as user data, and each handler casts it back where it needs the metrics or the finger
 * table. Mouse and touch positions pass through the current metrics, so SetMetrics has to follow
 * every canvas resize. Touches keep state between events: the finger map and primaryTouch, which
 * CancelTouches clears together.
 */
#include "web/web_input.h"

#include <emscripten/html5.h>

#include <string_view>

#include "platform/input/input_feed.h"
#include "platform/input/key_code.h"

namespace web {

namespace {

engine::Vec2 Pixels(const CanvasMetrics& m, double cssX, double cssY) {
    float x, y;
    CssToEnginePixels(m, cssX, cssY, x, y);
    return engine::Vec2(x, y);
}

// The DOM code names the physical key, so the mapping does not depend on the keyboard layout. Key
// ignores whatever maps to None and leaves it to the page.
engine::KeyCode KeyFromDom(std::string_view code) {
    using engine::KeyCode;
    if (code == "Space") return KeyCode::Space;
    if (code == "Digit1") return KeyCode::Alpha1;
    return KeyCode::None;
}

}  // namespace

struct WebInputCallbacks {
    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* in = static_cast<WebInput*>(user);
        // Buttons 0 to 2 are handled; higher ones, such as back and forward, stay with the
        // browser.
        if (e->button > 2) return EM_FALSE;
        // The position goes in before the button, so a press or release is seen where it happened.
        engine::InputFeed::SetPointer(Pixels(in->metrics, e->targetX, e->targetY));
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) engine::InputFeed::PressButton(e->button);
        if (type == EMSCRIPTEN_EVENT_MOUSEUP) engine::InputFeed::ReleaseButton(e->button);
        return EM_TRUE;
    }

    // Only the sign of each delta is used, because its size varies with device and browser: a
    // deltaY of 3 or of 120 both scroll by -1.
    static EM_BOOL Wheel(int, const EmscriptenWheelEvent* e, void*) {
        // The page scrolls down for positive deltas; the engine's wheel is up-positive.
        engine::InputFeed::Scroll(engine::Vec2(float(e->deltaX > 0) - float(e->deltaX < 0),
                                               float(e->deltaY < 0) - float(e->deltaY > 0)));
        return EM_TRUE;
    }

    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* in = static_cast<WebInput*>(user);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The event also lists fingers that are down but did not cause it.
            if (!t.isChanged) continue;
            const engine::Vec2 at = Pixels(in->metrics, t.targetX, t.targetY);
            auto it = in->fingers.find(t.identifier);
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                if (it != in->fingers.end()) continue;
                // Engine ids count up while any finger stays down: two fingers get 0 and 1, and if
                // the first lifts and a third lands, that one gets 2, never an id still in use.
                in->fingers[t.identifier] = in->nextFinger++;
                engine::InputFeed::BeginTouch(in->fingers[t.identifier], at);
                // With no primary finger, the newly landed one takes the pointer. If the primary
                // lifts while others stay down, none of those is promoted; the next finger to land
                // becomes primary.
                if (in->primaryTouch < 0) {
                    in->primaryTouch = t.identifier;
                    engine::InputFeed::SetPointer(at);
                    engine::InputFeed::PressPrimary();
                }
                continue;
            }
            // A finger not in the map has nothing to update, for instance one that CancelTouches
            // dropped while it was still on the glass.
            if (it == in->fingers.end()) continue;
            const bool primary = t.identifier == in->primaryTouch;
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                engine::InputFeed::MoveTouch(it->second, at);
                if (primary) engine::InputFeed::SetPointer(at);
                continue;
            }
            // Ended or cancelled: a cancelled finger never reads as a tap.
            if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
                // The final position is reported before the end, so the touch ends where the
                // finger left.
                engine::InputFeed::MoveTouch(it->second, at);
                engine::InputFeed::EndTouch(it->second);
            } else {
                engine::InputFeed::CancelTouch(it->second);
            }
            if (primary) {
                engine::InputFeed::SetPointer(at);
                engine::InputFeed::ReleasePrimary();
                in->primaryTouch = -1;
            }
            in->fingers.erase(it);
        }
        if (in->fingers.empty()) in->nextFinger = 0;
        return EM_TRUE;  // no emulated mouse events after the touch
    }

    static EM_BOOL Key(int type, const EmscriptenKeyboardEvent* e, void*) {
        // A held key repeats its keydown events; only the first counts as a press.
        if (e->repeat) return EM_FALSE;
        const engine::KeyCode key = KeyFromDom(e->code);
        if (key == engine::KeyCode::None) return EM_FALSE;
        if (type == EMSCRIPTEN_EVENT_KEYDOWN)
            engine::InputFeed::PressKey(key);
        else
            engine::InputFeed::ReleaseKey(key);
        return EM_TRUE;
    }
};

void WebInput::Install(const char* canvasSelector) {
    selector = canvasSelector;
    using C = WebInputCallbacks;
    emscripten_set_mousedown_callback(selector, this, EM_TRUE, C::Mouse);
    emscripten_set_mouseup_callback(selector, this, EM_TRUE, C::Mouse);
    emscripten_set_mousemove_callback(selector, this, EM_TRUE, C::Mouse);
    emscripten_set_wheel_callback(selector, this, EM_TRUE, C::Wheel);
    emscripten_set_touchstart_callback(selector, this, EM_TRUE, C::Touch);
    emscripten_set_touchmove_callback(selector, this, EM_TRUE, C::Touch);
    emscripten_set_touchend_callback(selector, this, EM_TRUE, C::Touch);
    emscripten_set_touchcancel_callback(selector, this, EM_TRUE, C::Touch);
    // Keys are taken from the window because the canvas would receive them only while it had
    // keyboard focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, C::Key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, C::Key);
}

void WebInput::Uninstall() {
    // Without an Install there is nothing to remove. The call below drops every handler registered
    // through Emscripten's HTML5 API, not just this object's, so WebRuntime's visibility and
    // resize handlers go with them.
    if (!selector) return;
    emscripten_html5_remove_all_event_listeners();
    selector = nullptr;
}

void WebInput::CancelTouches() {
    for (auto& [touch, id] : fingers) engine::InputFeed::CancelTouch(id);
    // The primary press has to be released too, or the pointer would stay down after its finger is
    // forgotten.
    if (primaryTouch >= 0) engine::InputFeed::ReleasePrimary();
    fingers.clear();
    primaryTouch = -1;
    nextFinger = 0;
}

}  // namespace web
