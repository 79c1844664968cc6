// UiPanel: a piece of UI shown and hidden by a visibility call with a short eased animation.
// Two kinds: UIElement (one object) and UIElementGroup (an object and the elements it lists).
//
// ChangeVisibility(visible, trivial):
//  - isVisible() reads the requested state at once.
//  - Showing activates the object at once and plays the show animation from where it stands
//    (0.25 s by default: fade in and grow from showScale to full size, ease out).
//  - Hiding plays the hide animation (fade out and shrink, ease in), during which the panel is
//    not interactable, and deactivates the object when it ends, so its buttons cannot be clicked.
//  - trivial: no animation, the end state at once.
// A panel that has not been asked yet is visible when its object is active. The animation runs
// as a routine of the panel on game time; the alpha goes through a CanvasGroup on the object
// (added on first use). A panel that deactivates its object first ends the animations of the
// panels below it, so a group and its elements end hidden together. If an ancestor goes
// inactive during a hide, the panel is deactivated in the first frame it is active again.
#pragma once
#include <array>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {

class CanvasGroup;

enum class PanelAnimation { None, Fade, Scale, FadeAndScale };
constexpr auto EnumNames(PanelAnimation) {
    return std::to_array<const char*>({"None", "Fade", "Scale", "FadeAndScale"});
}

class UiPanel : public Component {
  public:
    PanelAnimation animation = PanelAnimation::FadeAndScale;
    float animationDuration = 0.25f;
    float showScale = 0.8f;  // fraction of full size at the hidden end of the scale animation

    bool isVisible() const;
    // True while a show or hide animation runs.
    bool isAnimating() const { return animating; }
    virtual void ChangeVisibility(bool visible, bool trivial = false);
    // For scene bindings (a close button): animated show and hide.
    void Show() { ChangeVisibility(true); }
    void Hide() { ChangeVisibility(false); }
    // 0 hidden .. 1 shown, the animation's progress.
    float shownAmount() const { return shown; }

    // Ends a running animation at once in its end state.
    void FinishAnimation();

    UiPanel() = default;
    UiPanel(const UiPanel& other);  // a copy starts with no animation of its own

    static void Reflect(TypeBuilder<UiPanel>& t);
    void OnEnable() override;
    void OnDisable() override;

  protected:
    void ChangeOwnVisibility(bool visible, bool trivial);

  private:
    FrameRoutine C_Animating(float target);
    FrameRoutine C_DeactivatingNextFrame();
    void ApplyAmount(float amount);
    void Settle(bool visible);
    CanvasGroup* Group();

    bool asked = false;
    bool requested = false;
    bool animating = false;
    float shown = 1.f;
    bool haveRestScale = false;
    Vec3 restScale{1, 1, 1};
    bool deactivateWhenEnabled = false;  // hidden mid-animation while an ancestor went inactive
    RoutineHandle running;
};

}  // namespace engine
