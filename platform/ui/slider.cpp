/*
 * Keeps a number inside a range and mirrors it in the anchors of the fill and handle. Every
 * setter, and the pointer handlers by way of SetNormalizedValue, ends in Apply, which clamps,
 * rounds, stores, redraws and then notifies. Direction matters only at the two ends: UpdateVisuals
 * turns the value into anchors, and SetFromPointer turns a screen point back into a value.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace engine {

TINTTOWN_COMPONENT(Slider);

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("interactable", &Slider::interactable)
        .Field("minValue", &Slider::minV)
        .Field("maxValue", &Slider::maxV)
        .Field("value", &Slider::current)
        .Event("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue);
}

void Slider::Awake() {
    // Brings the starting value into range and places fill and handle before any input, without
    // raising the event.
    Apply(current, /*notify=*/false);
}

float Slider::normalizedValue() const {
    return maxV > minV ? (current - minV) / (maxV - minV) : 0.f;
}
void Slider::SetNormalizedValue(float t) {
    SetValue(minV + (maxV - minV) * Clamp01(t));
}
void Slider::SetValue(float v) {
    Apply(v, /*notify=*/true);
}
void Slider::SetValueWithoutNotify(float v) {
    Apply(v, /*notify=*/false);
}

void Slider::SetRange(float min, float max) {
    // Written as a negation so that a NaN limit is refused too.
    if (!(max >= min)) return Fail(*this, "SetRange: the maximum is below the minimum");
    minV = min;
    maxV = max;
    // The old value may lie outside the new range: 0.8 under 2..5 becomes 2 and raises the event.
    Apply(current, /*notify=*/true);
}

void Slider::Apply(float v, bool notify) {
    if (std::isnan(v)) {
        Log::Error("Slider.value: not a number, set to the minimum");
        v = minV;
    }
    v = v < minV ? minV : (v > maxV ? maxV : v);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != current;
    current = v;
    // Runs even when the value is unchanged, since a new range alone moves the fill. Listeners are
    // called last and find value and visuals up to date.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(current);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    int axis =
        (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    if (RectTransform* fill = fillRect.get()) {
        Vec2 lo(0), hi(1);
        // A reversed fill grows from the far end: t = 0.25 spans 0.75 to 1.
        if (reversed)
            lo[axis] = 1 - t;
        else
            hi[axis] = t;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 lo(0), hi(1);
        // Equal anchors pin the handle to one point along the axis, so its size there doesn't
        // depend on the parent's.
        lo[axis] = hi[axis] = reversed ? 1 - t : t;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(const PointerEventData& e) {
    if (!interactable || !hasOwner() || !CanvasGroup::InteractableAt(gameObject())) return;
    // The fill's parent is the area the value spans; without a fill, the slider itself.
    RectTransform* area = fillRect ? fillRect->parentRect() : nullptr;
    if (!area) area = gameObject().GetComponent<RectTransform>();
    Vec2 local;
    if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, local)) return;
    Rect r = area->rect();
    int axis =
        (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    float size = r.size()[axis];
    if (size <= 0) return;
    // With the area from -100 to 100, a local 50 gives 150 / 200 = 0.75, or 0.25 when reversed;
    // points beyond the ends clamp.
    float t = Clamp01((local[axis] - r.min()[axis]) / size);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    SetFromPointer(e);
}
void Slider::OnDrag(const PointerEventData& e) {
    SetFromPointer(e);
}

}  // namespace engine
