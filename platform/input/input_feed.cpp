/*
 * Each call checks its arguments, wraps them in an InputEvent and hands it to Input::Post; screen
 * changes skip the queue and go straight to Screen. An argument that fails its check is reported
 * through Fail and posts nothing. Tap and TapKey are built from the simpler calls, so their events
 * are posted in the order written.
 */
#include "platform/input/input_feed.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"

namespace engine {
namespace {

constexpr LogSource kLog{"InputFeed"};                      // the start of this service's lines
const ServiceReset resetWithEachEngine(&InputFeed::Reset);  // the input state and the screen

InputEvent Event(InputEvent::Kind kind, Vec2 pos = Vec2(0), int id = 0, KeyCode key = KeyCode::None) {
    InputEvent e;
    e.kind = kind;
    e.position = pos;
    e.id = id;
    e.key = key;
    return e;
}

bool CheckButton(int b) {
    if (b >= 0 && b < Input::kMouseButtons) return true;
    return Fail(kLog, "no mouse button " + ToText(b), false);
}

// Both bounds are exclusive, because None and Count are enumerators but not keys.
bool CheckKey(KeyCode k) {
    if (k > KeyCode::None && k < KeyCode::Count) return true;
    return Fail(kLog, "no key " + ToText(static_cast<int>(k)), false);
}

bool Finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Also used for scroll deltas and for both halves of a safe area, so the message says "position"
// for those too.
bool CheckPosition(Vec2 p) {
    if (Finite(p)) return true;
    return Fail(kLog, "position is not a finite number", false);
}

}  // namespace

using K = InputEvent::Kind;

void InputFeed::SetPointer(Vec2 p) {
    if (CheckPosition(p)) Input::Post(Event(K::Pointer, p));
}
void InputFeed::PressPrimary() {
    PressButton(0);
}
void InputFeed::ReleasePrimary() {
    ReleaseButton(0);
}
void InputFeed::Tap(Vec2 p) {
    // SetPointer would refuse a bad position by itself, but the press and release would still be
    // posted without the move.
    if (!CheckPosition(p)) return;
    SetPointer(p);
    PressPrimary();
    ReleasePrimary();
}
void InputFeed::PressButton(int b) {
    if (CheckButton(b)) Input::Post(Event(K::ButtonDown, Vec2(0), b));
}
void InputFeed::ReleaseButton(int b) {
    if (CheckButton(b)) Input::Post(Event(K::ButtonUp, Vec2(0), b));
}
void InputFeed::Scroll(Vec2 d) {
    if (CheckPosition(d)) Input::Post(Event(K::Scroll, d));
}

void InputFeed::BeginTouch(int id, Vec2 p) {
    if (CheckPosition(p)) Input::Post(Event(K::TouchBegin, p, id));
}
void InputFeed::MoveTouch(int id, Vec2 p) {
    if (CheckPosition(p)) Input::Post(Event(K::TouchMove, p, id));
}
// The zero position is filler, not the place where the finger lifted.
void InputFeed::EndTouch(int id) {
    Input::Post(Event(K::TouchEnd, Vec2(0), id));
}
void InputFeed::CancelTouch(int id) {
    Input::Post(Event(K::TouchCancel, Vec2(0), id));
}

void InputFeed::PressKey(KeyCode k) {
    if (CheckKey(k)) Input::Post(Event(K::KeyDown, Vec2(0), 0, k));
}
void InputFeed::ReleaseKey(KeyCode k) {
    if (CheckKey(k)) Input::Post(Event(K::KeyUp, Vec2(0), 0, k));
}
void InputFeed::TapKey(KeyCode k) {
    PressKey(k);
    ReleaseKey(k);
}

void InputFeed::SetScreen(int width, int height, float dpi) {
    // Written as !(dpi > 0) so that NaN is refused too; infinity passes that test and needs the
    // isfinite check.
    if (width < 1 || height < 1 || !(dpi > 0) || !std::isfinite(dpi))
        return Fail(
            kLog, "screen " + ToText(width) + " x " + ToText(height) + " at " + ToText(dpi) + " dpi refused");
    Screen::Set(width, height, dpi);
}
// Keeps the current dpi, which still goes through the checks of the full overload.
void InputFeed::SetScreen(int width, int height) {
    SetScreen(width, height, Screen::dpi());
}

void InputFeed::SetSafeArea(const Rect& area) {
    if (!CheckPosition(area.min()) || !CheckPosition(area.size())) return;
    Screen::SetSafeArea(area);
}

void InputFeed::Reset() {
    Input::Reset();
    Screen::Reset();
}

}  // namespace engine
