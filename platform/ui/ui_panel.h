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
// (added on first use).
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {

class CanvasGroup;

enum class PanelAnimation { None, Fade, Scale, FadeAndScale };
std::initializer_list<const char*> EnumNames(PanelAnimation);

class UiPanel : public Component {
public:
    PanelAnimation animation = PanelAnimation::FadeAndScale;
    float animationDuration = 0.25f;
    float showScale = 0.8f;  // fraction of full size at the hidden end of the scale animation

    bool isVisible() const;
    // True while a show or hide animation runs.
    bool isAnimating() const { return animating; }
    virtual void ChangeVisibility(bool visible, bool trivial = false);
    // 0 hidden .. 1 shown, the animation's progress.
    float shownAmount() const { return shown; }

    static void Reflect(TypeBuilder<UiPanel>& t);
    void OnDisable() override;

protected:
    void ChangeOwnVisibility(bool visible, bool trivial);

private:
    FrameRoutine C_Animating(float target);
    void ApplyAmount(float amount);
    void Settle(bool visible);
    CanvasGroup* Group();

    bool asked = false;
    bool requested = false;
    bool animating = false;
    float shown = 1.f;
    bool haveRestScale = false;
    Vec3 restScale{1, 1, 1};
    RoutineHandle running;
};

}  // namespace engine
