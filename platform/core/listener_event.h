// ListenerEvent<Args...>: listeners added at run time plus persistent calls bound in scene
// data. Invoke calls the persistent calls first, then the run-time listeners, each in the
// order added. Listeners added during an Invoke run from the next Invoke on; listeners removed
// during an Invoke are not called again. Each listener lives in its own allocation, so a
// listener that adds or removes listeners never moves or frees itself while it runs.
// A copy (Instantiate) takes the persistent calls only: run-time listeners were added by
// code to that one event and stay with it. A move takes everything.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
        : persistent(std::move(other.persistent)), listeners(std::move(other.listeners)) {}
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
        return *this;
    }

    void AddListener(Listener l) {
        if (l) listeners.push_back(std::make_unique<Listener>(std::move(l)));
    }
    void AddPersistentCall(PersistentCall call) { persistent.push_back(std::move(call)); }
    void RemoveAllListeners() {
        ++clears;
        if (invoking > 0) {
            // A listener of this very Invoke may be running: free them once it returns.
            for (auto& l : listeners) retired.push_back(std::move(l));
        }
        listeners.clear();
    }

    void Invoke(Args... args) {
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
            (*listeners[i])(args...);
        if (--invoking == 0) retired.clear();
    }

    size_t ListenerCount() const { return listeners.size() + persistent.size(); }
    std::vector<PersistentCall>& PersistentCalls() { return persistent; }
    const std::vector<PersistentCall>& PersistentCalls() const { return persistent; }

  private:
    std::vector<PersistentCall> persistent;
    std::vector<std::unique_ptr<Listener>> listeners;
    std::vector<std::unique_ptr<Listener>> retired;  // removed while an Invoke ran
    unsigned clears = 0;  // RemoveAllListeners calls, to stop a running Invoke's walk
    int invoking = 0;     // nesting depth of Invoke
};

}  // namespace engine
