// ListenerEvent<Args...>: listeners added at run time plus persistent calls bound in scene
// data. Invoke calls the persistent calls first, then the run-time listeners, each in the
// order added. Listeners added during an Invoke run from the next Invoke on.
#pragma once
#include <functional>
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

    void AddListener(Listener l) {
        if (l) listeners.push_back(std::move(l));
    }
    void AddPersistentCall(PersistentCall call) { persistent.push_back(std::move(call)); }
    void RemoveAllListeners() { listeners.clear(); }

    void Invoke(Args... args) {
        // Index loops: a listener may add listeners; the new ones wait for the next Invoke.
        size_t np = persistent.size();
        for (size_t i = 0; i < np; ++i) {
            Component* c = persistent[i].target.get();
            if (c) InvokeOperation(*c, persistent[i].operation, persistent[i].args);
        }
        size_t n = listeners.size();
        for (size_t i = 0; i < n; ++i) listeners[i](args...);
    }

    size_t ListenerCount() const { return listeners.size() + persistent.size(); }
    std::vector<PersistentCall>& PersistentCalls() { return persistent; }
    const std::vector<PersistentCall>& PersistentCalls() const { return persistent; }

private:
    std::vector<PersistentCall> persistent;
    std::vector<Listener> listeners;
};

}  // namespace engine
