// EventSystem: the UI's pointer service (static; no scene object needed). Each frame, at the
// engine's input phase right after Input latches, it hit-tests the pointers against the UI:
// the touches when there are any, otherwise the mouse (pointer id -1, primary button). The hit is
// the topmost raycast target in draw order (later siblings and deeper children on top, canvases
// by sortingOrder) whose rectangle holds the point, inside every RectMask2D above it and not
// under a CanvasGroup that blocks raycasts. Presses, releases, clicks and drags go to the
// pointer handlers (pointer_handlers.h) in the same frame. Each root canvas answers from its
// UiHitIndex, which follows every change of the UI without a walk of the draw list.
//
// A Canvas installs the service into the current Engine when it wakes; Process() can also be
// called by hand. IsPointerOverGameObject answers from the UI as it is at the moment of the call.
#pragma once
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace engine {

class Graphic;

class EventSystem {
  public:
    // Is the mouse pointer over a UI raycast target?
    static bool IsPointerOverGameObject();
    // Is that pointer (-1 the mouse, else a finger id that is down this frame) over one?
    static bool IsPointerOverGameObject(int pointerId);

    // Topmost raycast target under a screen point; none over empty screen.
    static Graphic* RaycastTopmost(Vec2 screen);
    // Every raycast target under the point, topmost first.
    static std::vector<Graphic*> RaycastAll(Vec2 screen);

    // Pixels a pressed pointer must move before a drag begins.
    static float dragThreshold() { return threshold; }
    static void SetDragThreshold(float pixels) { threshold = pixels < 0 ? 0 : pixels; }

    // One frame of pointer processing (the input phase hook runs it).
    static void Process();
    // The name the engine holds the pointer pass under (Engine::RemoveService).
    static constexpr const char* kServiceName = "EventSystem";
    // Hooks Input and Process into the current engine's input phase unless already there.
    static void EnsureInstalled();
    // Forgets every pointer's press and drag (scene changes; every new Engine does it).
    static void Reset();

  private:
    static inline float threshold = 10.f;
};

}  // namespace engine
