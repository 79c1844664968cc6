/*
 * Scrolls a content rectangle by measuring its bounds in the viewport's local units and shifting
 * its anchored position by the difference wanted. The drag handlers place the content relative to
 * where it was grabbed, while LateUpdate springs or glides it once the drag is over and, during a
 * drag, estimates the speed that the release will start from. Both paths ask CalculateOffset how
 * far the content strays and hand the corrected step to MoveContent. The normalized position is
 * derived from the bounds on demand, and listeners hear of it when it differs from the last one
 * recorded.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace engine {

TINTTOWN_COMPONENT(ScrollRect);

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Event("onValueChanged", &ScrollRect::onValueChanged);
}

namespace {

// Critically damped approach of current to target over about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when elasticity is 0; the spring then arrives almost at once.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x): smoothTime 0.1 and dt 0.02 give x = 0.4 and a decay of about 0.67.
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Both comparisons agree when out has passed the target: from 0 towards 10, an out of 11 makes
    // both true and is set back to 10.
    if ((target - current > 0) == (out > target)) {  // never overshoot
        out = target;
        velocity = 0;
    }
    return out;
}

// How far an over-stretched content follows the finger: less the further it is pulled.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    float sign = overStretch < 0 ? -1.f : 1.f;
    // The result grows with the stretch but stays below viewSize: a stretch of 100 in a view of
    // 200 gives about 43.
    return (1.f - 1.f / (std::fabs(overStretch) * 0.55f / viewSize + 1.f)) * viewSize * sign;
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return hasOwner() ? gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = View();
    return v ? v->rect() : Rect();
}

// The corners go through world space into the viewport's, so rotated content yields its enclosing
// upright box. Without a viewport or content the result is an empty Rect.
Rect ScrollRect::ContentBounds() const {
    RectTransform* v = View();
    RectTransform* c = content.get();
    if (!v || !c) return Rect();
    auto corners = c->GetWorldCorners();
    Mat4 toView = v->transform().worldToLocalMatrix();
    Vec2 lo(INFINITY), hi(-INFINITY);
    for (auto& p : corners) {
        Vec2 q(toView * Vec4(p, 1));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    return Rect::MinMax(lo, hi);
}

Vec2 ScrollRect::normalizedPosition() const {
    Rect cb = ContentBounds(), vb = ViewBounds();
    Vec2 out(0);
    for (int i = 0; i < 2; ++i) {
        float hidden = cb.size()[i] - vb.size()[i];
        // Content starting at -200 and 300 wide, in a view starting at -50 and 100 wide, hides 200
        // and reads (-50 + 200) / 200 = 0.75.
        if (hidden > 0) out[i] = (vb.min()[i] - cb.min()[i]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
    if (!haveNormalized) {  // so the first set already reports its change
        lastNormalized = normalizedPosition();
        haveNormalized = true;
    }
    Rect cb = ContentBounds(), vb = ViewBounds();
    Vec2 delta(0);
    for (int i = 0; i < 2; ++i) {
        // NaN marks an axis to leave alone, its speed included; the single-axis setters rely on
        // this.
        if (std::isnan(v[i])) continue;
        float hidden = cb.size()[i] - vb.size()[i];
        if (hidden <= 0) continue;
        // Inverts normalizedPosition: the content's min belongs v * hidden below the view's min,
        // and delta is the way there from its present place.
        delta[i] = (vb.min()[i] - v[i] * hidden) - cb.min()[i];
        speed[i] = 0;
    }
    MoveContent(delta);
    NotifyIfChanged();
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedPosition(Vec2(v, NAN));
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedPosition(Vec2(NAN, v));
}

void ScrollRect::MoveContent(Vec2 delta) {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v || delta == Vec2(0)) return;
    // The delta is a direction, so w is 0 and the viewport's translation drops out; the parent's
    // matrix then turns it into the units of anchoredPosition.
    Vec4 world = v->transform().localToWorldMatrix() * Vec4(delta, 0, 0);
    Transform* parent = c->transform().parent();
    Vec4 local = parent ? parent->worldToLocalMatrix() * world : world;
    c->SetAnchoredPosition(c->anchoredPosition() + Vec2(local));
}

// Tests the bounds as they would be after moving by delta and returns the correction to add to it.
// Disabled axes and Unrestricted movement report 0.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset(0);
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Rect cb = ContentBounds(), vb = ViewBounds();
    Vec2 pivot = content->pivot();
    const bool axes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axes[i]) continue;
        float lo = cb.min()[i] + delta[i], hi = cb.max()[i] + delta[i];
        float gap = vb.size()[i] - (hi - lo);
        // Widening the range to exactly the view's size pins the content: 60 units in a view of
        // 100 with pivot 1 get lo lowered by 40, so they rest against the max edge.
        if (gap > 0) {  // content smaller than the view: it may not move off its pivot's side
            lo -= gap * pivot[i];
            hi += gap * (1 - pivot[i]);
        }
        if (lo > vb.min()[i])
            offset[i] = vb.min()[i] - lo;
        else if (hi < vb.max()[i])
            offset[i] = vb.max()[i] - hi;
    }
    return offset;
}

bool ScrollRect::LocalPointer(Vec2 screen, Vec2& local) const {
    RectTransform* v = View();
    return v && RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, screen, local);
}

void ScrollRect::OnPointerDown(const PointerEventData&) {
    speed = Vec2(0);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    if (!LocalPointer(e.position, pointerStartLocal)) return;
    // OnDrag works from this fixed start instead of adding up steps, so the resistance at the edge
    // doesn't accumulate.
    contentStartOffset = ContentBounds().min();
    dragging = true;
    speed = Vec2(0);
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging || !isActiveAndEnabled() || !content) return;
    Vec2 local;
    if (!LocalPointer(e.position, local)) return;
    Rect cb = ContentBounds();
    Vec2 desired = contentStartOffset + (local - pointerStartLocal);
    Vec2 delta = desired - cb.min();
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vec2 offset = CalculateOffset(delta);
    if (movementType != MovementType::Unrestricted) delta += offset;
    // Adding offset brought the content back to the edge; Elastic now gives part of the stretch
    // back, so it follows the finger past the edge with growing resistance.
    if (movementType == MovementType::Elastic) {
        Vec2 viewSize = ViewBounds().size();
        for (int i = 0; i < 2; ++i)
            if (offset[i] != 0) delta[i] -= RubberDelta(offset[i], viewSize[i]);
    }
    MoveContent(delta);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging = false;
}

void ScrollRect::OnDisable() {
    dragging = false;
    speed = Vec2(0);
    // Forgets the old position, so the first dragged frame after enabling doesn't read a jump as
    // speed.
    havePrev = false;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    // Unscaled time keeps the scroll moving while the game's time scale is 0.
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    Rect cb = ContentBounds();
    Vec2 offset = CalculateOffset(Vec2(0));
    if (!dragging && (offset != Vec2(0) || speed != Vec2(0))) {
        Vec2 delta(0);
        for (int i = 0; i < 2; ++i) {
            if (movementType == MovementType::Elastic && offset[i] != 0) {
                float v = speed[i];
                float next = SmoothDamp(cb.min()[i], cb.min()[i] + offset[i], v, elasticity, dt);
                // Speeds under one unit per second count as rest; a remaining offset still keeps
                // the spring running next frame.
                speed[i] = std::fabs(v) < 1 ? 0 : v;
                delta[i] = next - cb.min()[i];
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: at 0.135, a speed of
                // 1000 is 135 after one second, however many frames that took.
                speed[i] *= std::pow(decelerationRate, dt);
                if (std::fabs(speed[i]) < 1) speed[i] = 0;
                delta[i] = speed[i] * dt;
            } else {
                speed[i] = 0;
            }
        }
        if (!horizontal) delta.x = 0;
        if (!vertical) delta.y = 0;
        // Measured with the step included, so the content stops at the edge within this frame.
        if (movementType == MovementType::Clamped) delta += CalculateOffset(delta);
        MoveContent(delta);
        cb = ContentBounds();
    }
    if (dragging && inertia && havePrev) {
        // Speed comes from how far the content really moved, blended in over several frames (20%
        // at dt 0.02) so one uneven frame doesn't decide the glide.
        Vec2 fresh = (cb.min() - prevContentMin) / dt;
        speed = speed + (fresh - speed) * Clamp01(dt * 10);
    }
    prevContentMin = cb.min();
    havePrev = true;
    NotifyIfChanged();
}

// The first call only records a baseline and raises nothing; later calls compare exactly and
// record before invoking, so a listener that calls back in sees the new state.
void ScrollRect::NotifyIfChanged() {
    Vec2 n = normalizedPosition();
    if (haveNormalized && n == lastNormalized) return;
    bool first = !haveNormalized;
    haveNormalized = true;
    lastNormalized = n;
    if (!first) onValueChanged.Invoke(n);
}

}  // namespace engine
