// InputFeed: the one way input gets in. Tests, the autoplay bot and the desktop runtime call it
// between frames; the events wait in a queue and the next frame's input phase latches them
// (Input::BeginFrame), so a press fed now reads as "down" during the next frame only. Screen
// changes apply at once. Each call makes sure the current Engine latches input every frame.
#pragma once
#include "platform/core/math.h"
#include "platform/core/rect.h"
#include "platform/input/key_code.h"

namespace engine {

class InputFeed {
  public:
    static void SetPointer(Vec2 pixels);
    // Primary (left) mouse button.
    static void PressPrimary();
    static void ReleasePrimary();
    // Pointer to `pixels`, press and release: a tap seen as down and up in the next frame.
    static void Tap(Vec2 pixels);
    // Any mouse button 0..Input::kMouseButtons-1; others are refused with an error line.
    static void PressButton(int button);
    static void ReleaseButton(int button);
    static void Scroll(Vec2 delta);

    // A finger id that is already down, or not down, is refused with an error line when latched.
    static void BeginTouch(int fingerId, Vec2 pixels);
    static void MoveTouch(int fingerId, Vec2 pixels);
    static void EndTouch(int fingerId);
    static void CancelTouch(int fingerId);

    // A key stays held from PressKey until ReleaseKey; TapKey does both in one frame.
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void TapKey(KeyCode key);

    // Sizes below 1 pixel and dpi <= 0 are refused with an error line. A size change drops a
    // safe area set for the old size.
    static void SetScreen(int width, int height, float dpi);
    static void SetScreen(int width, int height);
    // Clipped to the screen.
    static void SetSafeArea(const Rect& area);

    // Input and screen back to the headless defaults (every new Engine does it).
    static void Reset();
};

}  // namespace engine
