// SdlInput: turns SDL's device events into the engine's input feed. SDL measures the mouse in
// window points from the top left and touches as fractions of the window from the top left;
// the engine wants drawable pixels from the bottom left, so every position is scaled and
// flipped here. Mouse events that SDL makes up from touches are dropped (the engine simulates
// the mouse from the first touch itself); SDL's 64-bit finger ids become small engine ids,
// reused once the finger lifts. Key repeats are dropped: a held key is one press.
// Holds only the finger id table; main thread.
#pragma once
#include <cstdint>
#include <map>

#include "platform/core/math.h"
#include "platform/input/key_code.h"

union SDL_Event;

namespace desktop {

// The window's size in points (SDL's mouse units) and in drawable pixels (the engine's).
struct ViewMetrics {
    int pointWidth = 1;
    int pointHeight = 1;
    int pixelWidth = 1;
    int pixelHeight = 1;
};

class SdlInput {
  public:
    // Feeds a mouse, touch, wheel or key event; false when the event is none of these.
    bool Handle(const SDL_Event& event, const ViewMetrics& view);
    // Lifts every finger still down (focus lost: SDL will not tell us about them).
    void CancelTouches();

    // A mouse position in window points as engine pixels (origin bottom left).
    static engine::Vec2 PointToPixels(float x, float y, const ViewMetrics& view);
    // A touch position (0..1 of the window from the top left) as engine pixels.
    static engine::Vec2 TouchToPixels(float x, float y, const ViewMetrics& view);
    // SDL key symbol to engine key; KeyCode::None for keys the game does not name.
    static engine::KeyCode KeyFromSdl(int32_t sdlKey);
    // SDL mouse button (1 left, 2 middle, 3 right) to engine button; -1 for others.
    static int ButtonFromSdl(int sdlButton);

  private:
    int FingerId(int64_t sdlFinger, bool create);

    std::map<int64_t, int> fingers;  // SDL finger id -> engine finger id
};

}  // namespace desktop
