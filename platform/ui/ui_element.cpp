/*
 * Registers UIElement, which reflects nothing beyond what UiPanel does.
 */
#include "platform/ui/ui_element.h"

namespace engine {

TINTTOWN_COMPONENT(UIElement);

void UIElement::Reflect(TypeBuilder<UIElement>& t) {
    t.Base<UiPanel>();
}

}  // namespace engine
