// CityOverview: the street seen from above. While the city shows (its drag controller is
// enabled), the mouse wheel or a two-finger pinch zooms the city camera's pose out toward
// `overviewPose` and back; the pose eases to the zoom. Past `hideSpotUiAbove` the spots' vault
// bars and buttons (every Canvas under `street`) are hidden, since they are sized for one lot
// and would cover the houses around it. Both poses are siblings under the city holder, so the
// overview scrolls with the street. Leaving the city zooms back in, so every visit (and the
// new house rising on its lot) starts on the lot. Zoom is a view setting: it is not saved.
//
// It also frames each lot's house whole on any phone (StreetFraming): for a house too big for the
// screen the lot's pose steps back, by the house with every upgrade it can buy, and as the street
// scrolls the step eases from one lot's to the next one's. A lot's step is worked out the first
// time it shows, once per screen shape, into a list kept from frame to frame.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

class CityDragController;
namespace engine {
class Canvas;
class GameObject;
class MeshRenderer;
}  // namespace engine

class CityOverview : public engine::Component {
  public:
    // The street's overview, for the spot UIs the city makes while it may hide them.
    static inline engine::Ref<CityOverview> Instance;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    // 0 is the lot's own view, 1 the overview; clamped. `instant` skips the easing.
    void SetZoom(float zoom, bool instant);
    float Zoom() const { return zoom; }
    float TargetZoom() const { return targetZoom; }
    bool SpotUiHidden() const { return uiHidden; }
    // Hides the spot UIs under the street that show now.
    void HideShownSpotUis();

    engine::Ref<engine::Transform> cityPose;
    engine::Ref<engine::Transform> overviewPose;
    engine::Ref<engine::Transform> street;
    engine::Ref<CityDragController> cityDrag;
    float wheelStep = 0.25f;  // zoom per wheel notch
    float pinchScale = 2.5f;  // zoom per screen height that two fingers close
    float lerpSpeed = 8.f;
    float hideSpotUiAbove = 0.3f;
    // The framing: canvas units the top bar's buttons reach down from the top and the lower band
    // up from the bottom, the share of the width kept free at each side, and the point (in a
    // spot's space: the house's front on the ground) that keeps its place on screen.
    float framingTopReach = 320.f;
    float framingBottomReach = 380.f;
    float framingSideMargin = 0.02f;
    engine::Vec3 framingPivot{0, 0, -3};

    // The framing's step back now, in multiples of the pose's distance from the pivot.
    float PullBack() const { return pullBack; }

    static void Reflect(engine::TypeBuilder<CityOverview>& t);

  private:
    void Apply();
    // The step back for the lot in view, eased between the two lots the holder stands between.
    float FramedPullBack();
    float LotPullBack(int lot);
    // A spot's origin in the city holder's space, when the holder shows that spot.
    engine::Vec3 SpotOffset() const;
    void ShowSpotUi(bool show);
    // Shows or hides the canvases of `canvases` that are under the street.
    void ShowUnderStreet(bool show);

    bool baseKept = false;
    engine::Vec3 basePosition{0, 0, 0};
    engine::Quat baseRotation = engine::Identity();
    float zoom = 0, targetZoom = 0;
    float pinchDistance = -1;  // between the two fingers in the previous frame; -1 without a pinch
    bool uiHidden = false;
    std::vector<engine::Canvas*> canvases;  // ShowSpotUi's, kept
    bool wasShown = false;
    float pullBack = 0;
    float framedAspect = 0;                     // the screen shape lotPullBacks are for
    std::vector<float> lotPullBacks;            // by lot; below 0 while not worked out
    std::vector<engine::MeshRenderer*> pieces;  // LotPullBack's, kept
};
