#include "platform/ui/ui_element_group.h"

namespace engine {

TINTTOWN_COMPONENT(UIElementGroup);

void UIElementGroup::Reflect(TypeBuilder<UIElementGroup>& t) {
    t.Base<UiPanel>().Field("elements", &UIElementGroup::elements);
}

void UIElementGroup::ChangeVisibility(bool visible, bool trivial) {
    // Own object first when showing, so elements below it are active and can animate.
    if (visible) ChangeOwnVisibility(/*visible=*/true, trivial);
    for (auto& e : elements)
        if (UIElement* element = e.get()) element->ChangeVisibility(visible, trivial);
    if (!visible) ChangeOwnVisibility(/*visible=*/false, trivial);
}

}  // namespace engine
