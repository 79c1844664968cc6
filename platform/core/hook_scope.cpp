/*
 * Keeps two stacks, one of objects whose hooks run and one of events being invoked. Constructors
 * push and destructors pop, so scopes must end in reverse order of their start. The queries scan
 * the stored entries.
 */
#include "platform/core/hook_scope.h"

#include <functional>

#include "platform/core/game_object.h"

namespace engine {

namespace {
constexpr size_t kRemembered = 32;
const GameObject* running[kRemembered];
size_t depth = 0;  // may pass kRemembered; the levels beyond are not remembered
const void* events[kRemembered];
size_t eventDepth = 0;
}  // namespace

HookScope::HookScope(const GameObject* object) {
    if (depth < kRemembered) running[depth] = object;
    ++depth;
}

HookScope::~HookScope() {
    --depth;
}

// Climbs from each remembered object to its topmost parent looking for root. At depth 33 the
// outermost 32 entries are checked.
bool HookScope::Running(const GameObject& root) {
    const size_t n = depth < kRemembered ? depth : kRemembered;
    for (size_t i = 0; i < n; ++i)
        for (const GameObject* g = running[i]; g; g = g->Parent())
            if (g == &root) return true;
    return false;
}

// The range is half open: with begin at 100 and size 16, an event at 115 matches and one at 116
// does not.
bool HookScope::EventRunningWithin(const void* begin, size_t size) {
    const size_t n = eventDepth < kRemembered ? eventDepth : kRemembered;
    const auto* from = static_cast<const char*>(begin);
    std::less<const void*> before;  // a total order over unrelated addresses
    for (size_t i = 0; i < n; ++i)
        if (!before(events[i], from) && before(events[i], from + size)) return true;
    return false;
}

bool HookScope::AnyEventRunning() {
    return eventDepth > 0;
}

EventScope::EventScope(const void* event) {
    if (eventDepth < kRemembered) events[eventDepth] = event;
    ++eventDepth;
}

EventScope::~EventScope() {
    --eventDepth;
}

}  // namespace engine
