/*
 * Turns queued input events into the state the game reads during a frame. Post hooks BeginFrame
 * into the current engine and appends to the queue; BeginFrame clears the last frame's edges,
 * applies the batch in order, then lets a touch drive the primary button. The queries read that
 * result and change nothing, so an event posted after the latch shows in the next frame. Touch
 * events that come too early go back to the head of the queue. Everything is static, shared
 * between `state` here and the members of Input.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"

namespace engine {
namespace {

constexpr LogSource kLog{"InputFeed"};  // the start of this service's lines

constexpr int kKeys = static_cast<int>(KeyCode::Count);

// The held arrays last from frame to frame; the down and up arrays are edges that BeginFrame
// clears. A press and release in one batch leave down and up true and held false.
struct Edges {
    std::array<bool, Input::kMouseButtons> held{}, down{}, up{};
    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
};
Edges state;

bool ValidKey(KeyCode k) {
    return k > KeyCode::None && k < KeyCode::Count;
}
bool ValidButton(int b) {
    return b >= 0 && b < Input::kMouseButtons;
}

// The pointer leads into the vector, so it must not be used after a touch is added or erased. Null
// when the finger is not listed.
Touch* FindTouch(std::vector<Touch>& list, int id) {
    for (auto& t : list)
        if (t.fingerId == id) return &t;
    return nullptr;
}

// A finished touch stays listed for the rest of its frame, so the game can see how it ended; the
// next BeginFrame removes it.
bool Finished(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

}  // namespace

bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && state.down[b];
}
bool Input::GetMouseButton(int b) {
    return ValidButton(b) && state.held[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && state.up[b];
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        Log::Error("Input.GetTouch: no touch at index " + ToText(index));
        Touch none;
        none.fingerId = -1;
        none.phase = TouchPhase::Canceled;
        return none;
    }
    // A copy, so the caller's touch does not change with the next latch.
    return touchList[index];
}

bool Input::GetKeyDown(KeyCode k) {
    return ValidKey(k) && state.keyDown[static_cast<int>(k)];
}
bool Input::GetKey(KeyCode k) {
    return ValidKey(k) && state.keyHeld[static_cast<int>(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return ValidKey(k) && state.keyUp[static_cast<int>(k)];
}
// Mouse buttons count as well, and through them a touch that drives the primary button. Keys
// merely held from an earlier frame do not.
bool Input::anyKeyDown() {
    return std::any_of(state.keyDown.begin(), state.keyDown.end(), [](bool b) { return b; }) ||
           std::any_of(state.down.begin(), state.down.end(), [](bool b) { return b; });
}

// Installing here means that the first event hooks the latch into a new engine. Without a current
// engine the event just stays queued.
void Input::Post(const InputEvent& e) {
    EnsureInstalled();
    queue.push_back(e);
}

void Input::BeginFrame() {
    state.down.fill(false);
    state.up.fill(false);
    state.keyDown.fill(false);
    state.keyUp.fill(false);
    scroll = Vec2(0);
    // Done before the events apply, so that a finger which lifted last frame is no longer listed
    // and its waiting TouchBegin can land.
    std::erase_if(touchList, [](const Touch& t) { return Finished(t); });
    for (auto& t : touchList) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }

    // The three lists trade buffers and keep them: a pointer moving every frame allocates nothing.
    std::vector<InputEvent>& pending = latching;
    std::vector<InputEvent>& deferred = waiting;
    pending.clear();
    deferred.clear();
    // Leaves the queue empty, so anything posted while this batch is being applied is kept apart
    // for the next frame.
    pending.swap(queue);
    // Events that waited since the last frame pass the filter again, as they went back into the
    // queue.
    if (latchFilter) latchFilter(pending);
    for (const InputEvent& e : pending) {
        using K = InputEvent::Kind;
        switch (e.kind) {
            case K::Pointer:
                pointer = e.position;
                break;
            case K::Scroll:
                // Scrolls within a frame add up, (0, 1) and (0, 2) giving (0, 3), while for the
                // pointer the last position wins.
                scroll += e.position;
                break;
            case K::ButtonDown:
                // A repeated press of a button already held gives no new edge. Releases mirror
                // this: one without a press before it gives no up edge. Keys follow the same rule.
                if (!state.held[e.id]) state.held[e.id] = state.down[e.id] = true;
                break;
            case K::ButtonUp:
                if (state.held[e.id]) {
                    state.held[e.id] = false;
                    state.up[e.id] = true;
                }
                break;
            case K::KeyDown: {
                int k = static_cast<int>(e.key);
                if (!state.keyHeld[k]) state.keyHeld[k] = state.keyDown[k] = true;
                break;
            }
            case K::KeyUp: {
                int k = static_cast<int>(e.key);
                if (state.keyHeld[k]) {
                    state.keyHeld[k] = false;
                    state.keyUp[k] = true;
                }
                break;
            }
            default:
                ApplyTouchEvent(e, deferred);
                break;
        }
    }
    // Events that must wait (a lift right after the landing) go first next frame, before newer ones.
    deferred.insert(deferred.end(), queue.begin(), queue.end());
    queue.swap(deferred);
    // Runs after the whole batch, so it sees the final touches, and the driving touch's position
    // replaces one set by a Pointer event.
    if (simulateMouse) SimulateMouseFromTouches();
}

// Applies one touch event or puts it off. A Begin, End, Begin, End batch of one finger takes four
// frames: Began, Ended, Began, Ended, because a landing and a lift each get a frame of their own.
void Input::ApplyTouchEvent(const InputEvent& e, std::vector<InputEvent>& deferred) {
    using K = InputEvent::Kind;
    // Once one event of a finger waits, the later ones wait too, to keep their order.
    for (const auto& d : deferred)
        if (d.id == e.id) {
            deferred.push_back(e);
            return;
        }
    Touch* t = FindTouch(touchList, e.id);
    if (e.kind == K::TouchBegin) {
        if (t && Finished(*t)) {  // the finger lifted this frame; it lands again next frame
            deferred.push_back(e);
        } else if (t) {
            Log::Error(kLog("touch " + ToText(e.id) + " is already down"));
        } else {
            Touch n;
            n.fingerId = e.id;
            n.position = e.position;
            n.phase = TouchPhase::Began;
            touchList.push_back(n);
        }
        return;
    }
    if (!t || Finished(*t)) return Fail(kLog, "touch " + ToText(e.id) + " is not down");
    if (e.kind == K::TouchMove) {
        // A move in the landing frame shifts the position but keeps Began, so the landing is not
        // hidden. Later moves add up: from x = 10 to 12 and then 15 gives a delta of 5. The delta
        // needs the old position, so it is taken before the assignment below.
        if (t->phase != TouchPhase::Began) {
            t->deltaPosition += e.position - t->position;
            t->phase = TouchPhase::Moved;
        }
        t->position = e.position;
    } else if (t->phase == TouchPhase::Began) {
        deferred.push_back(e);  // every touch is seen as Began for one frame before it ends
    } else {
        t->phase = e.kind == K::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
    }
}

void Input::SimulateMouseFromTouches() {
    // No touch drives the button yet. Just the first one that landed this frame is looked at, and
    // it is passed over if the button is already held, so a real mouse press is not taken over.
    if (mouseTouchId < 0) {
        for (const Touch& t : touchList) {
            if (t.phase != TouchPhase::Began) continue;
            if (!state.held[0]) {
                mouseTouchId = t.fingerId;
                state.held[0] = state.down[0] = true;
                pointer = t.position;
            }
            break;
        }
        // The release can wait for a later call: a lift is put off past the landing frame, so the
        // simulated down and up fall in different frames.
        return;
    }
    Touch* t = FindTouch(touchList, mouseTouchId);
    if (t) pointer = t->position;
    // The touch can be gone from the list if simulation was switched off during the frame it
    // ended; the button is then released here all the same.
    if (!t || Finished(*t)) {
        // A ButtonUp event may have released the button already; then there is no second up edge.
        if (state.held[0]) {
            state.held[0] = false;
            state.up[0] = true;
        }
        mouseTouchId = -1;
    }
}

void Input::EnsureInstalled() {
    // The name check makes repeated calls harmless: BeginFrame must run once a frame, as a second
    // run would wipe the edges of the first.
    if (Engine* e = Engine::Current())
        if (!e->HasService(kServiceName))
            e->InstallService(kServiceName, FramePhase::Input, [] { BeginFrame(); });
}

void Input::Reset() {
    state = Edges{};
    pointer = Vec2(0);
    scroll = Vec2(0);
    // Simulation is turned back on, so a caller that switched it off has to do so again after a
    // reset.
    simulateMouse = true;
    mouseTouchId = -1;
    touchList.clear();
    queue.clear();
    latching.clear();
    waiting.clear();
    // Room before the first frame: the lists take turns as the queue, and a drag from the first
    // frames on would otherwise grow each of them in a frame.
    for (std::vector<InputEvent>* list : {&queue, &latching, &waiting}) list->reserve(kEventRoom);
    touchList.reserve(kTouchRoom);
    latchFilter = nullptr;
}

}  // namespace engine
