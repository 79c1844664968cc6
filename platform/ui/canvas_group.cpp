/*
 * Answers what the enabled groups on an object and its ancestors add up to. All three queries walk
 * up to the root through ForEachGroup and fold one field of each group, so an object under no
 * group gets alpha 1 and true flags.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace engine {

TINTTOWN_COMPONENT(CanvasGroup);

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

namespace {
template <class F>
void ForEachGroup(const GameObject& object, F f) {
    for (const GameObject* g = &object; g; g = g->Parent())
        g->ForEachComponent<CanvasGroup>([&](CanvasGroup* c) {
            if (c->enabled()) f(*c);
        });
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
    float a = 1.f;
    // Clamped per group, so an alpha of 2 cannot undo a parent's 0.5; nested 0.5 and 0.5 give
    // 0.25.
    ForEachGroup(object, [&](const CanvasGroup& c) { a *= Clamp01(c.alpha); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& c) { on = on && c.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& c) { on = on && c.blocksRaycasts; });
    return on;
}

}  // namespace engine
