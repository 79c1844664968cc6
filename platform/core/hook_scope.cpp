/*
 * Keeps a stack of the objects whose hooks are running, pushed and popped by scope lifetime, and
 * searches it by walking up each object's parents.
 */
#include "platform/core/hook_scope.h"

#include <cstddef>

#include "platform/core/game_object.h"

namespace engine {

namespace {
constexpr size_t kRemembered = 32;
const GameObject* running[kRemembered];
size_t depth = 0;  // may pass kRemembered; the levels beyond are not remembered
}  // namespace

HookScope::HookScope(const GameObject* object) {
    if (depth < kRemembered) running[depth] = object;
    // Counts past the array too, so every destructor has its matching step.
    ++depth;
}

HookScope::~HookScope() {
    --depth;
}

bool HookScope::Running(const GameObject& root) {
    const size_t n = depth < kRemembered ? depth : kRemembered;
    for (size_t i = 0; i < n; ++i)
        for (const GameObject* g = running[i]; g; g = g->Parent())
            if (g == &root) return true;
    return false;
}

}  // namespace engine
