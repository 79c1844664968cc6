// FeedbackHook: what the purchase and the upgrade feedback share: the currency kit's purchase
// feedback they play, the sparkle they burst and the camera that finds the bought thing on
// screen, all scene-set. A hook derives from it and says when and where to play; it holds
// checked handles only.
#pragma once
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace ZCasualGameKit {
class PurchaseFeedback;
}
namespace engine {
class Camera;
class ParticleSystem;
class Transform;
}  // namespace engine

class FeedbackHook : public engine::Component {
  public:
    // Scene-set.
    engine::Ref<ZCasualGameKit::PurchaseFeedback> feedback;
    engine::Ref<engine::ParticleSystem> sparkleVFX;  // optional
    engine::Ref<engine::Camera> camera;              // none: the main camera

    static void Reflect(engine::TypeBuilder<FeedbackHook>& t);

  protected:
    // Coins of `price` fly from the counter to `world` on screen and `bounced` bounces (none:
    // nothing does). Without a feedback nothing plays; without a camera a line says that `what`
    // could not be found on screen.
    void PlayAt(int price, engine::Vec3 world, engine::Transform* bounced, std::string_view what);
};
