// Input: what the player does, as the game reads it during a frame: the pointer position
// (pixels, origin bottom left), the mouse buttons held and pressed or released this frame, the
// touches with their phases, and the keys. Everything is latched once per frame, at the
// engine's input phase, from the events queued by InputFeed (tests, the autoplay bot, the
// desktop runtime) since the previous frame: a "down" or "up" edge lasts exactly that frame,
// and a press and release queued together give both edges in one frame.
//
// With simulateMouseWithTouches (on by default) the first touch also drives the primary mouse
// button and the pointer position, so code written for the mouse works on a touch screen.
// Static state, main thread only. EnsureInstalled hooks the latch into the current Engine once;
// every new Engine starts it clean.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input_event.h"
#include "platform/input/key_code.h"
#include "platform/input/touch.h"

namespace engine {

class Input {
  public:
    static constexpr int kMouseButtons = 3;  // 0 primary, 1 secondary, 2 middle

    // Pointer position in pixels with z = 0.
    static Vec3 mousePosition() { return Vec3(pointer, 0); }
    static Vec2 pointerPosition() { return pointer; }
    static Vec2 mouseScrollDelta() { return scroll; }
    // An unknown button reads as not pressed.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);

    static int touchCount() { return static_cast<int>(touchList.size()); }
    // Out of range: logs an error and returns a default touch (finger -1, Canceled).
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches() { return touchList; }

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();

    static bool simulateMouseWithTouches() { return simulateMouse; }
    static void SetSimulateMouseWithTouches(bool on) { simulateMouse = on; }

    // Latches the queued events into this frame's state. The engine's input phase calls it.
    static void BeginFrame();
    // Sees (and may replace) the events each frame latches, before they apply: the recorder
    // writes them down, a replay puts the recorded ones in place of the live ones. One at a
    // time; an empty function removes it, and every new Engine starts without one.
    using LatchFilter = std::function<void(std::vector<InputEvent>& events)>;
    static void SetLatchFilter(LatchFilter filter) { latchFilter = std::move(filter); }
    // The name the engine holds the latch under (Engine::RemoveService).
    static constexpr const char* kServiceName = "Input";
    // Adds BeginFrame to the current engine's input phase unless that engine has it already.
    static void EnsureInstalled();
    // Forgets every pressed button, touch, key and queued event (every new Engine does it).
    static void Reset();

  private:
    friend class InputFeed;
    static void Post(const InputEvent& e);
    static void ApplyTouchEvent(const InputEvent& e, std::vector<InputEvent>& deferred);
    static void SimulateMouseFromTouches();

    static inline Vec2 pointer{0, 0};
    static inline Vec2 scroll{0, 0};
    static inline bool simulateMouse = true;
    static inline int mouseTouchId = -1;  // the touch driving the primary button, -1 none
    static inline std::vector<Touch> touchList;
    static constexpr size_t kEventRoom = 64;  // events a frame queues without allocating
    static constexpr size_t kTouchRoom = 10;  // fingers down at once
    static inline std::vector<InputEvent> queue;
    static inline std::vector<InputEvent> latching;  // the events BeginFrame applies
    static inline std::vector<InputEvent> waiting;   // those it keeps for the next frame
    static inline LatchFilter latchFilter;
};

}  // namespace engine
