#include "game/city/city_overview.h"

#include <algorithm>
#include <cmath>

#include "game/city/city_drag_controller.h"
#include "game/city/city_house.h"
#include "game/city/city_manager.h"
#include "game/city/street_framing.h"
#include "game/makeover/house.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"

TINTTOWN_COMPONENT(CityOverview);

void CityOverview::Reflect(engine::TypeBuilder<CityOverview>& t) {
    t.Field("cityPose", &CityOverview::cityPose)
        .Field("overviewPose", &CityOverview::overviewPose)
        .Field("street", &CityOverview::street)
        .Field("cityDrag", &CityOverview::cityDrag)
        .Field("wheelStep", &CityOverview::wheelStep)
        .Field("pinchScale", &CityOverview::pinchScale)
        .Field("lerpSpeed", &CityOverview::lerpSpeed)
        .Field("hideSpotUiAbove", &CityOverview::hideSpotUiAbove)
        .Field("framingTopReach", &CityOverview::framingTopReach)
        .Field("framingBottomReach", &CityOverview::framingBottomReach)
        .Field("framingSideMargin", &CityOverview::framingSideMargin)
        .Field("framingPivot", &CityOverview::framingPivot);
}

void CityOverview::Awake() {
    Instance = this;
}

void CityOverview::OnDestroy() {
    // A newer instance that has already taken the slot stays registered.
    if (Instance.get() == this) Instance.Reset();
}

void CityOverview::Start() {
    pieces.reserve(256);  // a house's pieces, merged: a few
    // The spot UIs that show at once are a handful: hiding them while zoomed out, also those that
    // come on later, allocates nothing.
    canvases.reserve(32);
    if (!cityPose || !overviewPose) return engine::Fail(*this, "needs cityPose and overviewPose");
    if (!baseKept) {
        basePosition = cityPose->localPosition;
        baseRotation = cityPose->localRotation;
        baseKept = true;
    }
    Apply();  // a zoom asked for before the first frame
}

void CityOverview::SetZoom(float value, bool instant) {
    // NaN would pass through the clamp and spoil the pose, so a value that isn't finite counts as
    // 0.
    targetZoom = std::clamp(std::isfinite(value) ? value : 0.f, 0.f, 1.f);
    if (instant) {
        zoom = targetZoom;
        Apply();
    }
}

void CityOverview::Update() {
    if (!baseKept) return;
    const bool cityShown = cityDrag && cityDrag->enabled();
    if (cityShown) {
        // Wheel down (negative y) pulls the camera back, as in map views.
        const float wheel = engine::Input::mouseScrollDelta().y;
        if (wheel != 0.f) SetZoom(targetZoom - wheel * wheelStep, /*instant=*/false);
        if (engine::Input::touchCount() == 2) {
            const engine::Vec2 a = engine::Input::GetTouch(0).position,
                               b = engine::Input::GetTouch(1).position;
            const float d = glm::distance(a, b);
            const float height = std::max(1.f, static_cast<float>(engine::Screen::height()));
            if (pinchDistance >= 0) SetZoom(targetZoom + (pinchDistance - d) / height * pinchScale, false);
            pinchDistance = d;
        } else {
            pinchDistance = -1;
        }
    } else {
        pinchDistance = -1;
        if (wasShown) SetZoom(0.f, /*instant=*/true);
    }
    wasShown = cityShown;
    bool moved = false;
    if (cityShown) {
        const float framed = FramedPullBack();
        moved = framed != pullBack;
        pullBack = framed;
    }
    if (zoom != targetZoom) {
        const float k = std::clamp(lerpSpeed * engine::Time::deltaTime(), 0.f, 1.f);
        zoom += (targetZoom - zoom) * k;
        if (std::fabs(targetZoom - zoom) < 1e-3f) zoom = targetZoom;
        moved = true;
    }
    if (moved) Apply();
    // A spot's UI that came on while zoomed out (one resumed as the city showed, one lent to a
    // lot) hides as well: only the few that show are looked at.
    if (uiHidden && cityShown) HideShownSpotUis();
}

engine::Vec3 CityOverview::SpotOffset() const {
    CityManager* city = CityManager::Instance.get();
    CityHouse* first = city ? city->Spot(0) : nullptr;
    if (!first || !cityDrag) return engine::Vec3(0);
    return first->transform().localPosition - engine::Vec3(cityDrag->minValue, 0, 0);
}

float CityOverview::LotPullBack(int lot) {
    CityManager* city = CityManager::Instance.get();
    const int lots = city ? city->OccupiedSpots() : 0;
    if (lot < 0 || lot >= lots) return 0.f;
    if (static_cast<int>(lotPullBacks.size()) != lots) lotPullBacks.assign(static_cast<size_t>(lots), -1.f);
    float& step = lotPullBacks[static_cast<size_t>(lot)];
    if (step >= 0.f) return step;
    House* house = city->HouseAt(lot);
    engine::Camera* camera = engine::Camera::main();
    if (!house || !camera) return 0.f;  // not built yet: framed once it is
    // The house with every upgrade it can buy, in its lot's space (a rising house counts as risen).
    pieces.clear();
    house->gameObject().GetComponentsInChildren<engine::MeshRenderer>(pieces, /*includeInactive=*/true);
    bool any = false;
    engine::Bounds box;
    const engine::Vec3 origin = house->transform().position();
    for (const engine::MeshRenderer* r : pieces) {
        if (!r->mesh()) continue;
        const engine::Bounds b = r->bounds();
        if (!any) box = engine::Bounds::MinMax(b.min() - origin, b.max() - origin);
        box.Encapsulate(b.min() - origin);
        box.Encapsulate(b.max() - origin);
        any = true;
    }
    if (!any) return 0.f;
    const StreetFraming::Lens lens{basePosition - SpotOffset(), baseRotation, camera->fieldOfView,
                                   camera->aspect()};
    step = StreetFraming::PullBack(
        lens, box, framingPivot,
        StreetFraming::BandFor(lens.aspect, framingTopReach, framingBottomReach, framingSideMargin));
    return step;
}

float CityOverview::FramedPullBack() {
    if (!cityDrag || !cityDrag->cityHolder || !(cityDrag->buildingDistance > 0)) return 0.f;
    if (engine::Camera* camera = engine::Camera::main(); camera && camera->aspect() != framedAspect) {
        framedAspect = camera->aspect();
        std::fill(lotPullBacks.begin(), lotPullBacks.end(), -1.f);  // another screen shape: framed anew
    }
    const float at =
        (cityDrag->cityHolder->localPosition.x - cityDrag->minValue) / cityDrag->buildingDistance;
    if (!std::isfinite(at)) return 0.f;
    const float lot = std::floor(at), t = at - lot;
    const int i = static_cast<int>(lot);
    const float here = LotPullBack(i);
    return t < 1e-4f ? here : here + (LotPullBack(i + 1) - here) * t;
}

void CityOverview::Apply() {
    if (!baseKept || !cityPose || !overviewPose) return;
    // The lot's own pose, stepped back from the pivot for a house too big for the screen.
    const engine::Vec3 pivot = SpotOffset() + framingPivot;
    const engine::Vec3 framed = basePosition + (basePosition - pivot) * pullBack;
    cityPose->localPosition = framed + (overviewPose->localPosition - framed) * zoom;
    cityPose->localRotation = glm::slerp(baseRotation, overviewPose->localRotation, zoom);
    const bool hide = zoom > hideSpotUiAbove;
    if (hide != uiHidden) ShowSpotUi(!hide);
}

void CityOverview::ShowSpotUi(bool show) {
    uiHidden = !show;
    if (!street) return;
    // Only when the zoom crosses the line, so a long street costs nothing frame to frame. The
    // canvases are a handful (the spots' UIs are lent to the lots in view): those under the street
    // are found among them, switched off ones too, never by walking a street of thousands of
    // houses. Into a kept list: zooming back and forth allocates nothing once it has grown.
    engine::Canvas::CollectCanvases(canvases);
    ShowUnderStreet(show);
}

void CityOverview::HideShownSpotUis() {
    if (!street) return;
    engine::Canvas::CollectActiveCanvases(canvases);
    ShowUnderStreet(false);
}

void CityOverview::ShowUnderStreet(bool show) {
    const engine::GameObject* root = &street->gameObject();
    for (engine::Canvas* c : canvases) {
        const engine::GameObject* g = &c->gameObject();
        while (g && g != root) g = g->Parent();
        if (g && c->gameObject().activeSelf() != show) c->gameObject().SetActive(show);
    }
}
