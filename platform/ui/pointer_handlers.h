// Pointer handler interfaces. A component that implements one of them receives that event from
// the EventSystem: the event goes to the nearest object, from the topmost raycast target up
// through its parents, that carries a component implementing the interface, and then to every
// such component on that object (so a ScrollRect and a paged view on one object both hear it).
//   down:  the press lands;  up: the press ends (also after a drag);  click: press and release on
//   the same object;  begin drag / drag / end drag: the pointer moved past the drag threshold
//   while pressed, each later frame it moved, and the release.
// Once a drag begins on another object than the pressed one, the pressed one gets its up event
// and no click (a button inside a scroll view is not clicked by scrolling).
#pragma once
#include "platform/ui/pointer_event_data.h"

namespace engine {

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
