/*
 * Answers the city's upgrade event with two effects that run side by side: a routine of sparkle
 * bursts on the upgraded model, and the inherited PlayAt aimed at the middle of the house.
 * OnUpgrade looks up the spot, house and model afresh for each event. A missing spot or house
 * drops both effects, a missing model only the sparkle.
 */
#include "game/city/upgrade_feedback_hook.h"

#include "casual_kit/consumables/purchase_feedback.h"
#include "game/city/city_house.h"
#include "game/city/city_manager.h"
#include "game/makeover/purchase_feedback_hook.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "utilities/helpers/yielders.h"

TINTTOWN_COMPONENT(UpgradeFeedbackHook);

void UpgradeFeedbackHook::Start() {
    CityManager* city = CityManager::Instance.get();
    if (!city) return engine::Fail(*this, "no CityManager to show upgrades of");
    // The listener holds a checked handle instead of `this`, so an event that comes after the hook
    // is gone does nothing.
    engine::Ref<UpgradeFeedbackHook> self(this);
    upgraded = city->OnHouseUpgraded.AddListener([self](int houseIndex, int cost) {
        if (UpgradeFeedbackHook* hook = self.get()) hook->OnUpgrade(houseIndex, cost);
    });
}

void UpgradeFeedbackHook::OnUpgrade(int houseIndex, int cost) {
    CityManager* city = CityManager::Instance.get();
    CityHouse* spot = city ? city->Spot(houseIndex) : nullptr;
    House* house = city ? city->HouseAt(houseIndex) : nullptr;
    if (!spot || !house) return;
    const int index = city->UpgradeIndexOf(houseIndex);
    const auto& models = spot->GetHouseUpgrades();
    // The index is tested at both ends before use, as the city's answer and the spot's list of
    // models are read separately.
    engine::GameObject* model =
        index >= 0 && index < static_cast<int>(models.size()) ? models[index].get() : nullptr;
    if (model) StartRoutine(Sparkling(engine::Ref<engine::GameObject>(model)));
    // The coins land on the house; nothing bounces (the model's own grow is the show).
    PlayAt(cost, PurchaseFeedbackHook::CentreOfPieces(house->gameObject()), nullptr, "house");
}

engine::FrameRoutine UpgradeFeedbackHook::Sparkling(engine::Ref<engine::GameObject> model) {
    // With the defaults, bursts come at about 0, 0.35 and 0.7 seconds, all within the model's 1.5
    // second grow.
    for (int burst = 0; burst < sparkleBursts; ++burst) {
        engine::ParticleSystem* sparkle = sparkleVFX.get();
        engine::GameObject* m = model.get();
        // Both handles are read again for each burst: if the sparkle or the model went away during
        // the wait, the remaining bursts are dropped.
        if (!sparkle || !m) co_return;
        // The model grows from nothing, so its pieces' centre is read at each burst.
        sparkle->transform().SetPosition(PurchaseFeedbackHook::CentreOfPieces(*m));
        sparkle->Play();
        // No wait follows the last burst, so the routine ends with it.
        if (burst + 1 < sparkleBursts) co_await ZUtilities::Yielders::GetWaitForSeconds(sparkleInterval);
    }
}

void UpgradeFeedbackHook::Reflect(engine::TypeBuilder<UpgradeFeedbackHook>& t) {
    t.Base<FeedbackHook>()
        .Field("sparkleBursts", &UpgradeFeedbackHook::sparkleBursts)
        .Field("sparkleInterval", &UpgradeFeedbackHook::sparkleInterval);
}
