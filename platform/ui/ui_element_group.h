// UIElementGroup: a screen or panel made of elements. Showing the group activates its own object
// and shows every listed element; hiding hides them and deactivates the group's object once the
// longest animation is over. The group animates itself too (a fade by default). Elements not in
// the list keep their own state (a buy button inside the selection panel).
#pragma once
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_panel.h"

namespace engine {

class UIElementGroup : public UiPanel {
  public:
    std::vector<Ref<UIElement>> elements;

    UIElementGroup() { animation = PanelAnimation::Fade; }
    void ChangeVisibility(bool visible, bool trivial = false) override;

    static void Reflect(TypeBuilder<UIElementGroup>& t);
};

}  // namespace engine
