// Slider: a value between minValue and maxValue shown by a fill rectangle (and an optional
// handle) that the slider stretches along its direction by setting their anchors. Setting the
// value clamps it, updates the fill at once and raises onValueChanged when it changed. While
// interactable, pressing or dragging on the slider sets the value from the pointer.
#pragma once
#include <array>

#include "platform/core/component.h"
#include "platform/core/listener_event.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/ui/pointer_handlers.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
constexpr auto EnumNames(SliderDirection) {
    return std::to_array<const char*>({"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
}

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
  public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool wholeNumbers = false;
    bool interactable = true;
    ListenerEvent<float> onValueChanged;

    float value() const { return current; }
    // Clamped to the range (rounded with wholeNumbers). Not a number: an error line, minValue.
    void SetValue(float v);
    // Same without raising onValueChanged.
    void SetValueWithoutNotify(float v);
    float minValue() const { return minV; }
    float maxValue() const { return maxV; }
    // A max below min is refused with an error line.
    void SetRange(float min, float max);
    // 0..1 across the range; 0 when the range is empty.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Awake() override;

    static void Reflect(TypeBuilder<Slider>& t);

  private:
    void Apply(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& e);

    float minV = 0.f;
    float maxV = 1.f;
    float current = 0.f;
};

}  // namespace engine
