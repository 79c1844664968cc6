/*
 * Lets a scene button try out a coin gain: AddCoins reads the start point's current place, writes
 * it into the demo's own burst settings and passes those to the consumables manager, which changes
 * the balance and plays the burst.
 */
#include "casual_kit/consumables/consumables_demo.h"

#include "casual_kit/consumables/consumables_manager.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

namespace ZCasualGameKit {

void ConsumablesDemo::AddCoins() {
    ConsumablesManager* manager = ConsumablesManager::Instance.get();
    if (!manager) return engine::Fail(*this, "there is no consumables manager to add coins to");
    if (engine::RectTransform* start = coinStartPoint.get()) {
        engine::Vec3 p = start->transform().position();
        // Read anew on each call, so a start point that has moved is followed. Only x and y are
        // kept, because the burst takes its depth from the canvas.
        coinIncreaseAnim.ShowingUnitsCustomPosition = engine::Vec2(p.x, p.y);
    } else {
        engine::Log::Error(engine::ErrorPrefix(*this) +
                           "has no coin start point; the coins appear at the canvas centre");
    }
    manager->AddUnits("coins", coinsToAdd, &coinIncreaseAnim, /*disableAnimation=*/false, /*hidden=*/false);
}

void ConsumablesDemo::Reflect(engine::TypeBuilder<ConsumablesDemo>& t) {
    t.Field("coinsToAdd", &ConsumablesDemo::coinsToAdd)
        .Field("coinStartPoint", &ConsumablesDemo::coinStartPoint)
        .Field("coinIncreaseAnim", &ConsumablesDemo::coinIncreaseAnim)
        .Operation("AddCoins", &ConsumablesDemo::AddCoins);
}

TINTTOWN_COMPONENT(ConsumablesDemo);

}  // namespace ZCasualGameKit
