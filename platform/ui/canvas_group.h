// CanvasGroup: fades and locks a whole UI subtree. Its alpha multiplies the colors of every
// graphic below it (groups nest by multiplying); with interactable off no button or slider below
// reacts; with blocksRaycasts off nothing below is hit by the pointer at all. UiPanel uses one to
// fade panels and to keep a hiding panel from being clicked.
#pragma once
#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
  public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Product of the alphas of the enabled groups on the object and its ancestors.
    static float AlphaOf(const GameObject& object);
    // False when an enabled group on the object or an ancestor turns the flag off.
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);

    static void Reflect(TypeBuilder<CanvasGroup>& t);
};

}  // namespace engine
