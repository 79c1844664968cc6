// UpgradeFeedbackHook: makes a street upgrade feel bought. When the city has sold an upgrade,
// coins fly from the coin counter to the lot's house and the price floats up (the currency kit's
// purchase feedback, which leaves the counter's number to the consumables manager: it has dropped
// already), and a sparkle bursts on the new model while it grows. The upgrade's own sound is the
// city's. Listens to CityManager::OnHouseUpgraded from Start; holds checked handles only.
#pragma once
#include "game/makeover/feedback_hook.h"
#include "platform/core/connection.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class GameObject;
}

class UpgradeFeedbackHook : public FeedbackHook {
  public:
    // Scene-set, beside the feedback, sparkle and camera (FeedbackHook): sparkles again while
    // the model grows (its grow lasts 1.5 s).
    int sparkleBursts = 3;
    float sparkleInterval = 0.35f;

    // Shows the feedback of the upgrade of lot `houseIndex` for `cost`.
    void OnUpgrade(int houseIndex, int cost);

    void Start() override;
    static void Reflect(engine::TypeBuilder<UpgradeFeedbackHook>& t);

  private:
    engine::FrameRoutine Sparkling(engine::Ref<engine::GameObject> model);

    engine::Connection upgraded;
};
