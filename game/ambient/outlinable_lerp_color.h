// OutlinableLerpColor: makes the renderers on its object and below pulse between two colors,
// linearly, one sweep every `speed` seconds (the highlight outline of the selected object). The
// first enabling collects the renderers and starts the pulse; each sweep starts the next one
// back. A later enabling starts nothing, so an outline hidden and shown again keeps the colors it
// had; deactivating the object stops the pulse. Colors go to each renderer's own material
// instance, so objects sharing the material are not affected. The renderers are referred to by
// checked handles; the component owns nothing.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/render/renderer.h"

class OutlinableLerpColor : public engine::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

    const std::vector<engine::Ref<engine::Renderer>>& Renderers() const { return renderers; }

    static void Reflect(engine::TypeBuilder<OutlinableLerpColor>& t);

  private:
    engine::FrameRoutine C_LerpingColor(engine::Color startColor, engine::Color endColor);
    void SetColor(engine::Color c);

    engine::Color color1{0, 0, 0, 0};
    engine::Color color2{0, 0, 0, 0};
    // Seconds of one sweep from one color to the other.
    float speed = 0.5f;

    // The first sweep; it stays set once started, which is what keeps later enablings idle.
    engine::RoutineField lerpingEnumerator;
    bool lerpingStarted = false;
    bool initialized = false;
    std::vector<engine::Ref<engine::Renderer>> renderers;
};
