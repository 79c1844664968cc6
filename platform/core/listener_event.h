// ListenerEvent<Args...>: listeners added at run time plus persistent calls bound in scene
// data. Invoke calls the persistent calls first, then the run-time listeners, each in the
// order added. Listeners added during an Invoke run from the next Invoke on; listeners removed
// during an Invoke are not called again. Each listener lives in its own allocation, so a
// listener that adds or removes listeners never moves or frees itself while it runs.
// AddListener hands out a Connection that removes the listener when it goes away: whoever
// listens keeps the connection as long as it wants to hear (a component in a Connections
// member, so a listener never outlives what it captures).
// A copy (Instantiate) takes the persistent calls only: run-time listeners were added by
// code to that one event and stay with it. A move takes everything, connections included.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/connection.h"
#include "platform/core/hook_scope.h"
#include "platform/core/object.h"
#include "platform/core/value.h"

namespace engine {

class Component;

// A call set in scene data: an operation of a target component with fixed arguments.
struct PersistentCall {
    Ref<Component> target;
    std::string operation;
    std::vector<Value> args;
};

// Calls a registered operation on a component; defined with the registry.
bool InvokeOperation(Component& target, std::string_view operation, const std::vector<Value>& args);

template <class... Args>
class ListenerEvent {
  public:
    using Listener = std::function<void(Args...)>;

    ListenerEvent() = default;
    ListenerEvent(const ListenerEvent& other) : persistent(other.persistent) {}
    ListenerEvent(ListenerEvent&& other) noexcept
        : persistent(std::move(other.persistent)),
          listeners(std::move(other.listeners)),
          removedCount(std::exchange(other.removedCount, 0)),
          cell(std::move(other.cell)) {
        if (cell) *cell = this;
    }
    ~ListenerEvent() {
        if (cell) *cell = nullptr;  // connections still out there go quiet
    }
    // Takes the other's persistent calls; the listeners added to this event stay.
    ListenerEvent& operator=(const ListenerEvent& other) {
        if (this != &other) persistent = other.persistent;
        return *this;
    }
    ListenerEvent& operator=(ListenerEvent&& other) noexcept {
        if (this == &other) return *this;
        persistent = std::move(other.persistent);
        RemoveAllListeners();
        listeners = std::move(other.listeners);
        removedCount = std::exchange(other.removedCount, 0);
        if (cell) *cell = nullptr;
        cell = std::move(other.cell);
        if (cell) *cell = this;
        return *this;
    }

    // The listener is removed when the connection goes away. An empty listener gives an empty
    // connection.
    [[nodiscard]] Connection AddListener(Listener l) {
        if (!l) return {};
        if (!cell) cell = std::make_shared<ListenerEvent*>(this);
        const uint64_t id = ++lastScopedId;
        listeners.push_back(std::make_unique<Entry>(Entry{std::move(l), id}));
        return Connection(std::weak_ptr<void>(cell), &RemoveScoped, id);
    }
    void AddPersistentCall(PersistentCall call) { persistent.push_back(std::move(call)); }
    void RemoveAllListeners() {
        ++clears;
        if (invoking > 0) {
            // A listener of this very Invoke may be running: free them once it returns.
            for (auto& l : listeners) retired.push_back(std::move(l));
        }
        listeners.clear();
        removedCount = 0;
    }

    void Invoke(Args... args) {
        const EventScope running(this);  // the component holding this event stays while it runs
        // Index loops: a call may add to either list; the new entries wait for the next Invoke.
        size_t np = persistent.size();
        for (size_t i = 0; i < np && i < persistent.size(); ++i) {
            Component* c = persistent[i].target.get();
            if (c) InvokeOperation(*c, persistent[i].operation, persistent[i].args);
        }
        const size_t n = listeners.size();
        const unsigned clearsAtStart = clears;
        ++invoking;
        for (size_t i = 0; i < n && i < listeners.size() && clears == clearsAtStart; ++i)
            if (!listeners[i]->removed) listeners[i]->fn(args...);
        if (--invoking == 0) {
            retired.clear();
            if (removedCount > 0) {
                std::erase_if(listeners, [](const auto& e) { return e->removed; });
                removedCount = 0;
            }
        }
    }

    size_t ListenerCount() const { return listeners.size() - removedCount + persistent.size(); }
    std::vector<PersistentCall>& PersistentCalls() { return persistent; }
    const std::vector<PersistentCall>& PersistentCalls() const { return persistent; }

  private:
    struct Entry {
        Listener fn;
        uint64_t id;
        bool removed = false;
    };
    static void RemoveScoped(void* c, uint64_t id) {
        if (ListenerEvent* e = *static_cast<ListenerEvent**>(c)) e->Remove(id);
    }
    void Remove(uint64_t id) {
        auto it =
            std::find_if(listeners.begin(), listeners.end(), [id](const auto& e) { return e->id == id; });
        if (it == listeners.end() || (*it)->removed) return;
        if (invoking > 0) {
            // It may be the listener running now: skipped from here on, freed after the Invoke.
            (*it)->removed = true;
            ++removedCount;
            return;
        }
        listeners.erase(it);
    }

    std::vector<PersistentCall> persistent;
    std::vector<std::unique_ptr<Entry>> listeners;
    std::vector<std::unique_ptr<Entry>> retired;  // removed while an Invoke ran
    size_t removedCount = 0;                      // listeners marked removed during an Invoke, not yet freed
    // Where connections find this event; made on the first listener, follows moves.
    std::shared_ptr<ListenerEvent*> cell;
    // Ids across all events of this signature, so a moved-in listener never shares one.
    static inline uint64_t lastScopedId = 0;
    unsigned clears = 0;  // RemoveAllListeners calls, to stop a running Invoke's walk
    int invoking = 0;     // nesting depth of Invoke
};

// An event only its owner raises: others connect to it (and scene data binds calls to it), but
// Invoke is the owner's. A piece that has something to tell the owner calls an operation of
// the owner's instead of raising the owner's event for it.
template <class Owner, class... Args>
class OwnedEvent : public ListenerEvent<Args...> {
    friend Owner;
    using ListenerEvent<Args...>::Invoke;
};

}  // namespace engine
