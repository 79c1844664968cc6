#include "game/city/city_overview.h"

#include <algorithm>
#include <cmath>

#include "game/city/city_drag_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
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
        .Field("hideSpotUiAbove", &CityOverview::hideSpotUiAbove);
}

void CityOverview::Awake() {
    Instance = this;
}

void CityOverview::OnDestroy() {
    if (Instance.get() == this) Instance.Reset();
}

void CityOverview::Start() {
    if (!cityPose || !overviewPose) return engine::Fail(*this, "needs cityPose and overviewPose");
    if (!baseKept) {
        basePosition = cityPose->localPosition;
        baseRotation = cityPose->localRotation;
        baseKept = true;
    }
    Apply();  // a zoom asked for before the first frame
}

void CityOverview::SetZoom(float value, bool instant) {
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
    if (zoom != targetZoom) {
        const float k = std::clamp(lerpSpeed * engine::Time::deltaTime(), 0.f, 1.f);
        zoom += (targetZoom - zoom) * k;
        if (std::fabs(targetZoom - zoom) < 1e-3f) zoom = targetZoom;
        Apply();
    }
}

void CityOverview::Apply() {
    if (!baseKept || !cityPose || !overviewPose) return;
    cityPose->localPosition = basePosition + (overviewPose->localPosition - basePosition) * zoom;
    cityPose->localRotation = glm::slerp(baseRotation, overviewPose->localRotation, zoom);
    const bool hide = zoom > hideSpotUiAbove;
    if (hide != uiHidden) ShowSpotUi(!hide);
}

void CityOverview::ShowSpotUi(bool show) {
    uiHidden = !show;
    if (!street) return;
    // Only when the zoom crosses the line, so a long street costs nothing frame to frame. The
    // canvases that show are a handful (the spots' UIs are lent to the lots in view): those under
    // the street are found among them, never by walking a street of thousands of houses. Into kept
    // lists: zooming back and forth allocates nothing once they have grown.
    if (show) {
        for (const auto& ref : hidden)
            if (engine::GameObject* g = ref.get()) g->SetActive(true);
        hidden.clear();
        return;
    }
    engine::Canvas::CollectActiveCanvases(canvases);
    const engine::GameObject* root = &street->gameObject();
    for (engine::Canvas* c : canvases) {
        const engine::GameObject* g = &c->gameObject();
        while (g && g != root) g = g->Parent();
        if (g) HideWithSpotUi(c->gameObject());
    }
}

void CityOverview::HideWithSpotUi(engine::GameObject& ui) {
    ui.SetActive(false);
    hidden.emplace_back(&ui);
}
