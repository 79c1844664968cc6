#include "platform/ui/ui_panel.h"

#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/timed_phase.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas_group.h"

namespace engine {

TINTTOWN_COMPONENT(UiPanel);

void UiPanel::Reflect(TypeBuilder<UiPanel>& t) {
    t.Field("animation", &UiPanel::animation)
        .Field("animationDuration", &UiPanel::animationDuration)
        .Field("showScale", &UiPanel::showScale)
        .Operation("Show", &UiPanel::Show)
        .Operation("Hide", &UiPanel::Hide);
}

UiPanel::UiPanel(const UiPanel& o)
    : Component(o),
      animation(o.animation),
      animationDuration(o.animationDuration),
      showScale(o.showScale),
      haveRestScale(o.haveRestScale),
      restScale(o.restScale) {}

bool UiPanel::isVisible() const {
    if (asked) return requested;
    return hasOwner() && gameObject().activeSelf();
}

void UiPanel::ChangeVisibility(bool visible, bool trivial) {
    ChangeOwnVisibility(visible, trivial);
}

void UiPanel::ChangeOwnVisibility(bool visible, bool trivial) {
    if (!hasOwner()) return;
    if (!asked) {
        shown = gameObject().activeSelf() ? 1.f : 0.f;
        asked = true;
    }
    requested = visible;
    deactivateWhenEnabled = false;
    if (!haveRestScale) {
        restScale = transform().localScale;
        haveRestScale = true;
    }
    StopRoutine(running);
    animating = false;
    if (visible) gameObject().SetActive(true);
    const float target = visible ? 1.f : 0.f;
    const bool animate = !trivial && animation != PanelAnimation::None && animationDuration > 0.0001f &&
                         gameObject().activeInHierarchy() && shown != target;
    if (!animate) {
        shown = target;
        Settle(visible);
        return;
    }
    animating = true;
    running = StartRoutine(C_Animating(target));
}

FrameRoutine UiPanel::C_Animating(float target) {
    const float from = shown;
    // A reversal half way takes half the time.
    const auto phase =
        PreciseTimedPhase::Begin(static_cast<double>(animationDuration) * std::fabs(target - from));
    CanvasGroup* group = Group();
    if (group) group->interactable = group->blocksRaycasts = target > 0.5f;
    // Ends once the double progress reaches 1, not on the float-clock test of the game's phases.
    for (double p = phase.Progress(); p < 1; p = phase.Progress()) {
        shown = from + (target - from) * static_cast<float>(p);
        ApplyAmount(shown);
        co_await NextFrame{};
    }
    animating = false;
    shown = target;
    Settle(target > 0.5f);
}

FrameRoutine UiPanel::C_DeactivatingNextFrame() {
    co_await NextFrame{};
    if (!requested) Settle(/*visible=*/false);
}

void UiPanel::FinishAnimation() {
    if (!animating) return;
    StopRoutine(running);
    animating = false;
    shown = requested ? 1.f : 0.f;
    Settle(requested);
}

void UiPanel::Settle(bool visible) {
    if (!hasOwner()) return;
    if (visible) {
        ApplyAmount(1.f);
        if (CanvasGroup* g = gameObject().GetComponent<CanvasGroup>())
            g->interactable = g->blocksRaycasts = true;
        return;
    }
    // Panels below end first, so none is left half hidden under an inactive object.
    // On one shared stack rather than a new list per call (a panel ending a nested one's
    // animation pushes above this call's part and takes its part off again).
    static std::vector<UiPanel*> below = [] {
        std::vector<UiPanel*> v;
        v.reserve(64);
        return v;
    }();
    const size_t start = below.size();
    gameObject().GetComponentsInChildren<UiPanel>(below, /*includeInactive=*/true);
    for (size_t i = start; i < below.size(); ++i)
        if (below[i] != this) below[i]->FinishAnimation();
    below.resize(start);
    gameObject().SetActive(false);
    // Rest values for the next show, which starts from hidden anyway.
    ApplyAmount(1.f);
    if (CanvasGroup* g = gameObject().GetComponent<CanvasGroup>()) g->interactable = g->blocksRaycasts = true;
}

void UiPanel::ApplyAmount(float amount) {
    if (!hasOwner()) return;
    float a = Clamp01(amount);
    // Cubic ease: soft near the shown end, so a show eases out and a hide eases in.
    float eased = 1.f - (1.f - a) * (1.f - a) * (1.f - a);
    bool fade = animation == PanelAnimation::Fade || animation == PanelAnimation::FadeAndScale;
    bool scale = animation == PanelAnimation::Scale || animation == PanelAnimation::FadeAndScale;
    if (fade)
        if (CanvasGroup* g = Group()) g->alpha = eased;
    if (scale && haveRestScale) transform().localScale = restScale * LerpUnclamped(showScale, 1.f, eased);
}

CanvasGroup* UiPanel::Group() {
    if (!hasOwner()) return nullptr;
    if (auto* g = gameObject().GetComponent<CanvasGroup>()) return g;
    return gameObject().AddComponent<CanvasGroup>();
}

void UiPanel::OnEnable() {
    if (!deactivateWhenEnabled) return;
    // Invisible and out of the pointer's way until the deactivation next frame.
    deactivateWhenEnabled = false;
    if (CanvasGroup* g = Group()) {
        g->alpha = 0;
        g->interactable = g->blocksRaycasts = false;
    }
    running = StartRoutine(C_DeactivatingNextFrame());
}

void UiPanel::OnDisable() {
    if (!animating) return;
    // An ancestor went inactive mid-animation; the routine is gone with it.
    animating = false;
    running.Reset();
    shown = requested ? 1.f : 0.f;
    ApplyAmount(1.f);
    if (CanvasGroup* g = gameObject().GetComponent<CanvasGroup>()) g->interactable = g->blocksRaycasts = true;
    if (!requested) deactivateWhenEnabled = true;
}

}  // namespace engine
