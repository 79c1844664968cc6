/*
 * Shows a consumable's amount and registers the bar's scene fields.
 */
#include "casual_kit/consumables/consumable_bar.h"

#include "platform/core/number_text.h"

namespace ZCasualGameKit {

void ConsumableBar::SetAmount(float amount) {
    // Kept even without a label, because ShowBalanceChange reads it back through Amount() to
    // continue a count-up.
    curAmount = amount;
    engine::Text* label = amountTXT.get();
    if (!label) return;
    label->text = engine::ToText(amount);  // short texts stay in the string's own buffer
}

void ConsumableBar::Reflect(engine::TypeBuilder<ConsumableBar>& t) {
    t.Field("amountTXT", &ConsumableBar::amountTXT).Field("iconRT", &ConsumableBar::iconRT);
}

TINTTOWN_COMPONENT(ConsumableBar);

}  // namespace ZCasualGameKit
