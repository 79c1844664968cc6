/*
 * Moves the camera object between a paint pose and a city pose, either at once or through timed
 * routines that hide the jump behind a loading panel. The public switch calls mostly just start
 * one of two routines, which wait, jump, update `cityShown` and then notify through a callback and
 * an event. `cityShown` links those routines to the per-frame update, which keeps copying the city
 * pose while the flag is set. Paint switches then hand a chosen view to the shared view-framing
 * code, which does the actual blend.
 */
#include "game/camera/main_camera_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/ui/ui_element_group.h"
#include "utilities/camera/global_cam_man.h"
#include "utilities/camera/z_camera.h"
#include "utilities/camera/z_camera_view.h"
#include "utilities/helpers/yielders.h"

TINTTOWN_COMPONENT(MainCameraController);

// The quoted names are what button calls carry, so renaming one breaks its users: the automatic
// player finds its way by looking for "LoadCityView" and "LoadPaintView".
void MainCameraController::Reflect(engine::TypeBuilder<MainCameraController>& t) {
    t.Event("OnCityShow", &MainCameraController::OnCityShow)
        .Event("OnPaintViewShow", &MainCameraController::OnPaintViewShow)
        .Field("paintCameraView", &MainCameraController::paintCameraView)
        .Field("paintCameraTransform", &MainCameraController::paintCameraTransform)
        .Field("cityCameraTransform", &MainCameraController::cityCameraTransform)
        .Field("loadingUIEG", &MainCameraController::loadingUIEG)
        .Operation("LoadCityView", &MainCameraController::LoadCityView)
        .Operation("LoadPaintView", &MainCameraController::LoadPaintView)
        .Operation("SwitchToCityView", &MainCameraController::BindSwitchToCityView)
        .Operation("SwitchToPaintView", &MainCameraController::BindSwitchToPaintView)
        .Operation("SwitchToDefaultPaintView", &MainCameraController::BindSwitchToDefaultPaintView);
}

// With several controllers, the one that awakes last is the one others reach.
void MainCameraController::Awake() {
    Instance = this;
}

void MainCameraController::Update() {
    if (!cityShown || !cityCameraTransform) return;
    transform().SetPosition(cityCameraTransform->position());
    transform().SetRotation(cityCameraTransform->rotation());
}

// Clears the shared handle only if it still points here, so destroying an older controller doesn't
// cut off a newer one that has replaced it.
void MainCameraController::OnDestroy() {
    if (Instance.get() == this) Instance.Reset();
}

// A missing pose returns before anything is touched: the object keeps its place and running
// motions go on.
void MainCameraController::JumpTo(const engine::Ref<engine::Transform>& pose, const char* what) {
    if (!pose) return engine::Fail(*this, std::string("no ") + what + " camera pose set");
    // A framing blend or shake still running would write its own pose over the jump in its next
    // step, and a tap on the city button would end with the camera back at the house.
    StopCameraMotions();
    transform().SetPosition(pose->position());
    transform().SetRotation(pose->rotation());
}

void MainCameraController::StopCameraMotions() {
    for (ZUtilities::ZCamera* z : gameObject().GetComponentsInChildren<ZUtilities::ZCamera>()) {
        // Disabled view cameras are passed over; only enabled ones are told to stop.
        if (z->enabled()) z->StopMotions();
    }
}

// The panel is optional; without one the routines still wait their full panel time.
void MainCameraController::ShowLoading(bool visible) {
    if (loadingUIEG) loadingUIEG->ChangeVisibility(visible);
}

// Falls back in two steps: an unset `objectView` and one that returns null both end at
// `paintCameraView`, which may itself be null, so callers must check the result.
ZUtilities::ZCameraView* MainCameraController::ChooseView(bool defaultView) const {
    if (!defaultView) {
        if (ZUtilities::ZCameraView* view = objectView ? objectView() : nullptr) return view;
    }
    return paintCameraView.get();
}

engine::FrameRoutine MainCameraController::SwitchingToCityView(float delayBeforeSwitching,
                                                               Callback onViewChanged) {
    // A delay of 0 still waits for the next frame.
    co_await ZUtilities::Yielders::GetWaitForSeconds(delayBeforeSwitching);
    ShowLoading(/*visible=*/true);
    co_await ZUtilities::Yielders::GetWaitForSeconds(kLoadingPanelSeconds);
    JumpTo(cityCameraTransform, "city");
    // Set in the same step as the jump and before the panel hides, so listeners of `OnCityShow`
    // already find the camera following the street.
    cityShown = true;
    ShowLoading(/*visible=*/false);
    OnCityShow.Invoke();
    if (onViewChanged) onViewChanged();
}

engine::FrameRoutine MainCameraController::SwitchingToPaintView(bool defaultView, float zCamDuration,
                                                                bool showLoading, float delayBeforeSwitching,
                                                                Callback onViewChanged) {
    co_await ZUtilities::Yielders::GetWaitForSeconds(delayBeforeSwitching);
    if (showLoading) {
        ShowLoading(/*visible=*/true);
        co_await ZUtilities::Yielders::GetWaitForSeconds(kLoadingPanelSeconds);
        JumpTo(paintCameraTransform, "paint");
        // Must be cleared before framing starts, or the next `Update` would put the object back on
        // the city pose.
        cityShown = false;
        ShowLoading(/*visible=*/false);
    }
    // The view is chosen here, after the waits, so a selection changed during the delay or behind
    // the panel still counts.
    if (ZUtilities::ZCameraView* view = ChooseView(defaultView))
        ZUtilities::GlobalCamMan::ChangeView(view, 0.f, zCamDuration, nullptr);
    else
        engine::Log::Error(engine::ErrorPrefix(*this) + "no paint camera view to frame");
    // Waits by time, not for a signal from the blend, and also when no view was found, so the
    // callback still runs. From `LoadPaintView` that makes about 0.5 s of panel plus 1 s of
    // framing before `OnPaintViewShow`. Here the callback precedes the event; in the city routine
    // it follows it.
    co_await ZUtilities::Yielders::GetWaitForSeconds(zCamDuration);
    if (onViewChanged) onViewChanged();
    if (showLoading) OnPaintViewShow.Invoke();
}

void MainCameraController::LoadCityView() {
    StartRoutine(SwitchingToCityView(0.f, nullptr));
}

void MainCameraController::LoadPaintView() {
    StartRoutine(SwitchingToPaintView(/*defaultView=*/false, kPaintViewFramingSeconds, /*showLoading=*/true,
                                      0.f, nullptr));
}

void MainCameraController::SwitchToCityView(bool instant, float delayBeforeSwitching,
                                            Callback onViewChanged) {
    if (instant) {
        JumpTo(cityCameraTransform, "city");
        if (onViewChanged) onViewChanged();
        return;
    }
    // The callback is moved into the routine's own by-value parameter, which keeps it alive across
    // the waits after this call has returned.
    StartRoutine(SwitchingToCityView(delayBeforeSwitching, std::move(onViewChanged)));
}

void MainCameraController::SwitchToPaintView(float zCamDuration, bool showLoading, float delayBeforeSwitching,
                                             Callback onViewChanged) {
    StartRoutine(SwitchingToPaintView(/*defaultView=*/false, zCamDuration, showLoading, delayBeforeSwitching,
                                      std::move(onViewChanged)));
}

void MainCameraController::SwitchToDefaultPaintView(float zCamDuration, bool showLoading,
                                                    float delayBeforeSwitching, Callback onViewChanged) {
    StartRoutine(SwitchingToPaintView(/*defaultView=*/true, zCamDuration, showLoading, delayBeforeSwitching,
                                      std::move(onViewChanged)));
}

void MainCameraController::BindSwitchToCityView(bool instant, float delayBeforeSwitching) {
    // The null becomes an empty callback, which the switch tests for before calling.
    SwitchToCityView(instant, delayBeforeSwitching, nullptr);
}

void MainCameraController::BindSwitchToPaintView(float zCamDuration, bool showLoading,
                                                 float delayBeforeSwitching) {
    SwitchToPaintView(zCamDuration, showLoading, delayBeforeSwitching, nullptr);
}

void MainCameraController::BindSwitchToDefaultPaintView(float zCamDuration, bool showLoading,
                                                        float delayBeforeSwitching) {
    SwitchToDefaultPaintView(zCamDuration, showLoading, delayBeforeSwitching, nullptr);
}
