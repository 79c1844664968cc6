// ConsumableBar: the on-screen bar of one consumable: its amount label and its icon, which is the
// target of the flying units and of the bar pulse. The amount shown is not the balance: during an
// animated gain it runs behind and catches up when the count-up ends. The bar holds checked
// handles to its label and icon (scene-set); either may be missing, then that part is skipped.
#pragma once
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace ZCasualGameKit {

class ConsumableBar : public engine::Component {
  public:
    engine::Ref<engine::Text> amountTXT;
    engine::Ref<engine::RectTransform> iconRT;

    float Amount() const { return curAmount; }
    // Stores the amount and shows it in the 7-digit general form (whole values without a point).
    void SetAmount(float amount);

    engine::RectTransform* IconRT() const { return iconRT.get(); }
    engine::Text* AmountTXT() const { return amountTXT.get(); }

    static void Reflect(engine::TypeBuilder<ConsumableBar>& t);

  private:
    float curAmount = 0;
};

}  // namespace ZCasualGameKit
