// SafeAreaManager: at creation, fits the chosen UI rectangles of its canvas to the screen's safe
// area (the part not covered by notches or rounded corners) by setting their anchors; their
// offsets stay, so a rectangle with zero offsets then covers exactly the safe area. Not repeated
// when the screen changes later. Sits on the canvas object; the rectangles are the scene's.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace ZUtilities {

class SafeAreaManager : public engine::Component {
  public:
    void Awake() override;

    static void Reflect(engine::TypeBuilder<SafeAreaManager>& t);

  private:
    std::vector<engine::Ref<engine::RectTransform>> safeAreaTransforms;
    bool fakeNotchInEditor = false;  // editor-only notch simulation
    float fakeNotchSize = 0.05f;     // editor only, 0 to 0.1
    engine::Ref<engine::Canvas> canvas;
};

}  // namespace ZUtilities
