// UIElement: one animated UI element (a button, a hint, a panel): a UiPanel on its own object.
#pragma once
#include "platform/ui/ui_panel.h"

namespace engine {

class UIElement : public UiPanel {
  public:
    static void Reflect(TypeBuilder<UIElement>& t);
};

}  // namespace engine
