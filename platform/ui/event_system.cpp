/*
 * Turns mouse and touch input into calls on pointer handlers. Process first refreshes the
 * canvases, so hit tests see the current layout, then gives each touch, or the mouse when there
 * are none, to ProcessPointer. That hit-tests the position and runs Press, Drag and Release on the
 * pointer's entry in a file-level map, which carries the press and drag from frame to frame.
 * FindHandler picks the object that receives an event and Execute calls the components on it.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/hook_scope.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/rect_transform.h"

namespace engine {
namespace {

struct PointerState {
    PointerEventData data;
    bool pressed = false;
    bool hasPrevious = false;
    Vec2 previous{0, 0};
};
std::map<int, PointerState> pointers;

const ServiceReset resetWithEachEngine(&EventSystem::Reset);

// The nearest object from `from` upwards with an active component implementing I.
template <class I>
GameObject* FindHandler(GameObject* from) {
    // An object whose implementing components are all inactive is passed over and the search goes
    // on to its parent.
    for (GameObject* g = from; g; g = g->Parent())
        for (auto& c : g->Components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return g;
    return nullptr;
}

// Calls fn on every active component of the object implementing I; handlers may change the UI.
template <class I, class F>
bool Execute(GameObject* target, F fn) {
    if (!target) return false;
    // References are gathered before the first call, because a handler may add or remove
    // components and upset a loop over the live list. Activity is tested just before each call, so
    // a component that an earlier handler disabled or destroyed is skipped.
    std::vector<Ref<Component>> handlers;
    for (auto& c : target->Components())
        if (dynamic_cast<I*>(c.get())) handlers.emplace_back(c.get());
    bool any = false;
    for (auto& h : handlers) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        HookScope hook(&c->gameObject());
        fn(*dynamic_cast<I*>(c));
        any = true;
    }
    return any;
}

GameObject* Owner(Graphic* g) {
    return g ? &g->gameObject() : nullptr;
}

void Press(PointerState& s, GameObject* hit) {
    PointerEventData& d = s.data;
    d.pressPosition = d.position;
    d.delta = Vec2(0);
    d.pointerPressRaycast = hit;
    d.eligibleForClick = true;
    d.dragging = false;
    s.pressed = true;
    GameObject* downTarget = FindHandler<IPointerDownHandler>(hit);
    // Without a down handler the press falls to the nearest click handler, so a button that only
    // implements click is still remembered for Release. The fields are filled in before
    // OnPointerDown runs, so the handler sees the complete press.
    d.pointerPress = downTarget ? downTarget : FindHandler<IPointerClickHandler>(hit);
    d.pointerDrag = FindHandler<IDragHandler>(hit);
    Execute<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void Drag(PointerState& s) {
    PointerEventData& d = s.data;
    GameObject* dragTarget = d.pointerDrag.get();
    if (!dragTarget) return;
    // A press at (100, 100) now at (106, 108) has moved exactly 10 pixels, which meets the default
    // threshold. The distance is taken from the press point, so slow movement adds up over several
    // frames.
    if (!d.dragging && glm::length(d.position - d.pressPosition) >= EventSystem::dragThreshold()) {
        d.dragging = true;
        Execute<IBeginDragHandler>(dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // Dragging takes the press away from the pressed object: its up now, and no click.
        if (d.pointerPress.get() != dragTarget) {
            Execute<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress.Reset();
        }
    }
    // The target is read again because a begin handler may have destroyed it. The frame that
    // begins the drag also sends OnDrag if the pointer moved in it.
    if (d.dragging && d.delta != Vec2(0))
        Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void Release(PointerState& s, GameObject* hit) {
    PointerEventData& d = s.data;
    GameObject* pressTarget = d.pointerPress.get();
    Execute<IPointerUpHandler>(pressTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // The click handler is looked up again from the object under the release: sliding between two
    // children of one button still clicks it, while sliding off it does not.
    if (pressTarget && d.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == pressTarget)
        Execute<IPointerClickHandler>(pressTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging && d.pointerDrag)
        Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Cleared only after the up, click and end drag calls, whose handlers receive this same data.
    d.pointerPress.Reset();
    d.pointerDrag.Reset();
    d.dragging = false;
    d.eligibleForClick = false;
    s.pressed = false;
}

void ProcessPointer(int id, Vec2 position, bool down, bool up) {
    PointerState& s = pointers[id];
    PointerEventData& d = s.data;
    d.pointerId = id;
    d.position = position;
    // A pointer seen for the first time has no earlier position, so its delta is zero instead of a
    // jump from the origin.
    d.delta = s.hasPrevious ? position - s.previous : Vec2(0);
    s.previous = position;
    s.hasPrevious = true;
    GameObject* hit = Owner(EventSystem::RaycastTopmost(position));
    d.pointerCurrentRaycast = hit;
    if (down) Press(s, hit);
    if (s.pressed && !down) Drag(s);
    // Hit-tests again, since the press or drag handlers may have changed the UI. A down and an up
    // in the same frame run Press and then Release, so a quick tap still clicks; an up without a
    // press is ignored.
    if (up && s.pressed) Release(s, Owner(EventSystem::RaycastTopmost(position)));
}

}  // namespace

Graphic* EventSystem::RaycastTopmost(Vec2 screen) {
    static std::vector<Canvas*> canvases;  // reused: hit tests run every frame
    Canvas::CollectActiveCanvases(canvases);
    // Walks the draw order backwards, so the first canvas with a hit is the one drawn on top.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Graphic* g = (*it)->hitIndex().Topmost(**it, screen)) return g;
    return nullptr;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<Canvas*> canvases;
    Canvas::CollectActiveCanvases(canvases);
    std::vector<Graphic*> out;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        (*it)->hitIndex().AppendAll(**it, screen, out);
    return out;
}

bool EventSystem::IsPointerOverGameObject() {
    return IsPointerOverGameObject(PointerEventData::kMousePointerId);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    if (pointerId == PointerEventData::kMousePointerId)
        return RaycastTopmost(Input::pointerPosition()) != nullptr;
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return RaycastTopmost(t.position) != nullptr;
    return false;
}

void EventSystem::Process() {
    Canvas::RefreshAll();
    if (Input::touchCount() > 0) {
        for (const Touch& t : Input::touches()) {
            bool began = t.phase == TouchPhase::Began;
            bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            ProcessPointer(t.fingerId, t.position, began, ended);
        }
    } else {
        ProcessPointer(PointerEventData::kMousePointerId, Input::pointerPosition(),
                       Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
    }
    // Fingers that lifted are forgotten; the mouse pointer stays.
    std::erase_if(pointers, [](const auto& kv) {
        // Dropping a lifted finger's entry means a later touch that reuses its id starts afresh,
        // with a zero delta.
        if (kv.first == PointerEventData::kMousePointerId || kv.second.pressed) return false;
        for (const Touch& t : Input::touches())
            if (t.fingerId == kv.first) return false;
        return true;
    });
}

void EventSystem::EnsureInstalled() {
    Input::EnsureInstalled();  // first, so input is latched before the pointers are processed
    if (Engine* e = Engine::Current()) e->InstallService(kServiceName, FramePhase::Input, [] { Process(); });
}

void EventSystem::Reset() {
    pointers.clear();
}

}  // namespace engine
