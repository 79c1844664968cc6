// ListenToEvent: a designer-set record that names an event without arguments of a component on
// a scene object (the component's registered type name and the event's name), resolves it at
// run time through the registry, and relays it: while listening, every firing of the target
// fires OnEventFired. Initialize resolves (it does not start listening); StartListening and
// StopListening may be repeated, and one StartListening relays each firing once.
//
// The relay is added to the target once, through a scoped connection: it leaves the target
// when the record is destroyed or resolves again, and StopListening only switches it off. It
// reaches this record through a small shared state that follows the record when it moves.
// A copy starts unresolved.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/listener_event.h"

namespace engine {
struct EventInfo;
}

namespace ZUtilities {

struct ListenToEvent {
    engine::Ref<engine::GameObject> GO;
    std::string ComponentName;
    std::string EventName;
    engine::ListenerEvent<> OnEventFired;

    ListenToEvent() = default;
    ListenToEvent(const ListenToEvent& other);
    ListenToEvent(ListenToEvent&& other) noexcept;
    ListenToEvent& operator=(const ListenToEvent& other);
    ListenToEvent& operator=(ListenToEvent&& other) noexcept;
    ~ListenToEvent();

    // Resolves GO's component named ComponentName and its event EventName; a missing piece is
    // reported and leaves the record without a target. onTargetEventFired (may be empty) is
    // added to OnEventFired.
    void Initialize(std::function<void()> onTargetEventFired);
    // Takes `target` directly; it must outlive the listening.
    void Initialize(engine::ListenerEvent<>& target, std::function<void()> onTargetEventFired);
    void StartListening();
    void StopListening();

    bool HasTarget() const;
    bool IsListening() const;

    static void Reflect(engine::RecordBuilder<ListenToEvent>& r);

  private:
    struct Relay {
        ListenToEvent* owner = nullptr;
        bool listening = false;
    };
    void ResetTarget();
    void AddListenerOnce(std::function<void()> listener);
    std::function<void()> RelayListener() const;

    // The resolved target: an event of a live component, or an event handed over directly.
    engine::Ref<engine::Component> targetComponent;
    const engine::EventInfo* targetInfo = nullptr;
    engine::ListenerEvent<>* targetEvent = nullptr;
    std::shared_ptr<Relay> relay;
    engine::Connection attached;         // the relay listener on the target
    engine::Connections firedListeners;  // what Initialize added to OnEventFired
};

}  // namespace ZUtilities
