// PurchaseFeedbackHook: puts the currency kit's purchase feedback on every purchase of the level
// flow: the coins fly from the counter to where the bought object stands on screen, the price
// floats off the counter, the object bounces and, when a sparkle effect is set, it bursts at the
// object. An object that others sit on (the walls hold the windows and the door) would swallow
// them as it grows, so the whole house bounces instead. The level flow's number keeps what the consumables
// manager sets (the deduction, at once). Holds checked handles only; listens to
// LevelManager::CustomizationPurchased from Start.
#pragma once
#include "game/makeover/feedback_hook.h"
#include "platform/core/connection.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"

namespace engine {
class GameObject;
}
class CustomizableObject;
class House;

// The feedback, sparkle and camera are scene-set (FeedbackHook).
class PurchaseFeedbackHook : public FeedbackHook {
  public:
    // The centre of the object's visible pieces (its position when it has none), in world space.
    static engine::Vec3 CentreOf(const CustomizableObject& object);
    // The same for any object (the street's houses and upgrade models too).
    static engine::Vec3 CentreOfPieces(const engine::GameObject& g);
    // True when scaling `object` by `scale` about its own origin would put the centre of a
    // piece of another object of `house` inside one of its pieces where it was not at rest.
    static bool WouldSwallow(const CustomizableObject& object, const House& house, float scale);
    // Shows the feedback of a purchase of `price` on `object`.
    void OnPurchase(CustomizableObject* object, int price);

    void Start() override;
    static void Reflect(engine::TypeBuilder<PurchaseFeedbackHook>& t);

  private:
    engine::Connection purchased;
};
