/*
 * Resolves a named or directly given event and passes its firings on to OnEventFired. Initialize
 * stores the target and creates a Relay; StartListening then connects a listener that holds the
 * Relay rather than the record. Copying, moving, resolving again and destruction must therefore
 * keep the Relay's owner pointer right, since that listener reaches the record through it.
 * Starting before a successful Initialize does nothing.
 */
#include "utilities/events/listen_to_event.h"

#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace ZUtilities {
namespace {
constexpr engine::LogSource kLog{"ListenToEvent"};  // the start of this service's lines
}  // namespace

// A copy keeps the scene-set calls of OnEventFired, not the listeners code added to the original.
ListenToEvent::ListenToEvent(const ListenToEvent& other)
    : GO(other.GO), ComponentName(other.ComponentName), EventName(other.EventName) {
    for (const auto& call : other.OnEventFired.PersistentCalls()) OnEventFired.AddPersistentCall(call);
}

ListenToEvent::ListenToEvent(ListenToEvent&& other) noexcept
    : GO(other.GO),
      ComponentName(std::move(other.ComponentName)),
      EventName(std::move(other.EventName)),
      OnEventFired(std::move(other.OnEventFired)),
      targetComponent(other.targetComponent),
      targetInfo(other.targetInfo),
      targetEvent(other.targetEvent),
      relay(std::move(other.relay)),
      attached(std::move(other.attached)),
      firedListeners(std::move(other.firedListeners)) {
    // The listener on the target still holds this same Relay, so changing its owner is enough for
    // the next firing to reach the record at its new address.
    if (relay) relay->owner = this;
    // With both pointers null the moved-from record has no target, although its targetComponent
    // was only copied.
    other.targetInfo = nullptr;
    other.targetEvent = nullptr;
}

ListenToEvent& ListenToEvent::operator=(const ListenToEvent& other) {
    if (this == &other) return *this;
    ResetTarget();
    GO = other.GO;
    ComponentName = other.ComponentName;
    EventName = other.EventName;
    // A fresh event drops the listeners and scene-set calls this record had; without it the copied
    // calls would be added to the old ones.
    OnEventFired = engine::ListenerEvent<>();
    firedListeners.Clear();
    for (const auto& call : other.OnEventFired.PersistentCalls()) OnEventFired.AddPersistentCall(call);
    return *this;
}

ListenToEvent& ListenToEvent::operator=(ListenToEvent&& other) noexcept {
    if (this == &other) return *this;
    // Must come before the members are overwritten: it cuts the old Relay off from this record
    // while relay still points to it.
    ResetTarget();
    GO = other.GO;
    ComponentName = std::move(other.ComponentName);
    EventName = std::move(other.EventName);
    OnEventFired = std::move(other.OnEventFired);
    targetComponent = other.targetComponent;
    targetInfo = other.targetInfo;
    targetEvent = other.targetEvent;
    relay = std::move(other.relay);
    attached = std::move(other.attached);
    firedListeners = std::move(other.firedListeners);
    if (relay) relay->owner = this;
    other.targetInfo = nullptr;
    other.targetEvent = nullptr;
    return *this;
}

ListenToEvent::~ListenToEvent() {
    ResetTarget();
}

void ListenToEvent::Reflect(engine::RecordBuilder<ListenToEvent>& r) {
    r.Field("GO", &ListenToEvent::GO)
        .Field("ComponentName", &ListenToEvent::ComponentName)
        .Field("EventName", &ListenToEvent::EventName)
        .Field("OnEventFired", &ListenToEvent::OnEventFired);
}

void ListenToEvent::ResetTarget() {
    attached.Disconnect();  // the relay leaves the old target
    if (relay) {
        // A listener may keep the Relay alive after the reset below, so it is switched off and
        // loses its owner first; a late call then does nothing instead of using a stale pointer.
        relay->owner = nullptr;
        relay->listening = false;
    }
    relay.reset();
    targetComponent.Reset();
    targetInfo = nullptr;
    targetEvent = nullptr;
}

void ListenToEvent::Initialize(std::function<void()> onTargetEventFired) {
    ResetTarget();
    const engine::TypeInfo* type = engine::Registry::Find(ComponentName);
    if (!GO) {
        engine::Log::Error(kLog("no object is set to find " + ComponentName + "." + EventName + " on"));
    } else if (!type) {
        engine::Log::Error(kLog("there is no component type named \"" + ComponentName + "\""));
    } else {
        engine::Component* found = nullptr;
        for (auto& c : GO->Components()) {
            const engine::TypeInfo* t = engine::Registry::TypeOf(*c);
            // IsA also accepts derived types, so a base type's name finds a derived component.
            // Only the first match counts: if it lacks the event, later components are not tried.
            if (t && t->IsA(*type)) {
                found = c.get();
                break;
            }
        }
        const engine::EventInfo* ev =
            found ? engine::Registry::TypeOf(*found)->FindEvent(EventName) : nullptr;
        if (!found) {
            engine::Log::Error(kLog("'" + GO->name() + "' has no " + ComponentName + " component"));
        } else if (!ev) {
            engine::Log::Error(kLog(ComponentName + " has no event named \"" + EventName + "\""));
        } else if (ev->argCount != 0) {
            engine::Log::Error(kLog(ComponentName + "." + EventName +
                                    " has arguments; only an event without arguments is relayed"));
        } else {
            // Reached only when every check has passed; after any failure above the record stays
            // as ResetTarget left it, and StartListening returns at once.
            targetComponent = found;
            targetInfo = ev;
            relay = std::make_shared<Relay>();
            relay->owner = this;
        }
    }
    // Also runs when resolving failed, so the callback is on OnEventFired even without a target.
    if (onTargetEventFired) firedListeners.Add(OnEventFired.AddListener(std::move(onTargetEventFired)));
}

void ListenToEvent::Initialize(engine::ListenerEvent<>& target, std::function<void()> onTargetEventFired) {
    ResetTarget();
    targetEvent = &target;
    relay = std::make_shared<Relay>();
    relay->owner = this;
    if (onTargetEventFired) firedListeners.Add(OnEventFired.AddListener(std::move(onTargetEventFired)));
}

bool ListenToEvent::HasTarget() const {
    // A directly given event counts by its pointer alone; a resolved one also needs its component
    // reference to be set.
    return targetEvent || (targetInfo && targetComponent);
}

bool ListenToEvent::IsListening() const {
    return relay && relay->listening && HasTarget();
}

std::function<void()> ListenToEvent::RelayListener() const {
    // Capturing the shared state instead of this keeps the listener valid across moves. Both
    // conditions are read at each firing, so stopping takes effect without disconnecting.
    std::shared_ptr<Relay> state = relay;
    return [state] {
        if (state->listening && state->owner) state->owner->OnEventFired.Invoke();
    };
}

void ListenToEvent::AddListenerOnce(std::function<void()> listener) {
    // Keeps repeated starts from adding a second relay, which would fire OnEventFired twice for
    // one event.
    if (attached.connected()) return;
    if (targetEvent)
        attached = targetEvent->AddListener(std::move(listener));
    else
        attached = targetInfo->connect(*targetComponent, std::move(listener));
}

void ListenToEvent::StartListening() {
    if (!HasTarget() || !relay) return;
    AddListenerOnce(RelayListener());
    relay->listening = true;
}

void ListenToEvent::StopListening() {
    // The connection stays, so a later StartListening only has to set the flag again.
    if (relay) relay->listening = false;
}

}  // namespace ZUtilities
