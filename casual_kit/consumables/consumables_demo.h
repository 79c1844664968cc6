// ConsumablesDemo: a demo button target. Each AddCoins adds `coinsToAdd` coins through the
// manager with the demo's burst settings, the icons appearing around `coinStartPoint`.
#pragma once
#include "casual_kit/consumables/consumable_increase_animation_data.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/ui/rect_transform.h"

namespace ZCasualGameKit {

class ConsumablesDemo : public engine::Component {
  public:
    float coinsToAdd = 100;
    engine::Ref<engine::RectTransform> coinStartPoint;
    ConsumableIncreaseAnimationData coinIncreaseAnim;

    void AddCoins();

    static void Reflect(engine::TypeBuilder<ConsumablesDemo>& t);
};

}  // namespace ZCasualGameKit
