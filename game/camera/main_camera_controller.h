// MainCameraController: moves the camera between the two places of the game, the paint area
// (the level's house) and the city street. Going to the city jumps the camera to the city pose
// behind the loading panel and raises OnCityShow. Going to the paint view optionally jumps back
// to the paint pose behind the loading panel, then has the view-framing camera frame the whole
// house or the object being customized; when it came back behind the panel it raises
// OnPaintViewShow.
//
// One per scene, on the camera object (or the rig carrying it): the poses are the world pose of
// this object. It stores itself in Instance at creation; the level flow, the house and the city
// reach it only through that. It owns nothing: the poses, the default view and the loading panel
// are scene objects referenced by checked handles. Switches are routines on this component and
// are never cancelled by newer ones: the later jump or framing decides where the camera ends. A
// jump therefore ends a framing blend that is still running (the city button tapped while the
// camera moves to the selected object shows the city); a framing requested later still moves it.
#pragma once
#include <functional>

#include "platform/core/component.h"
#include "platform/core/listener_event.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"

namespace ZUtilities {
class ZCameraView;
}
namespace engine {
class UIElementGroup;
}

class MainCameraController : public engine::Component {
  public:
    using Callback = std::function<void()>;

    // The loading panel shows this long before the jump.
    static constexpr float kLoadingPanelSeconds = 0.5f;
    // LoadPaintView frames in this time.
    static constexpr float kPaintViewFramingSeconds = 1.f;

    static inline engine::Ref<MainCameraController> Instance;

    // Raised when the camera has jumped to the city pose.
    engine::ListenerEvent<> OnCityShow;
    // Raised at the end of a paint-view switch that showed the loading panel (back from the city).
    engine::ListenerEvent<> OnPaintViewShow;
    // Asked by a paint-view switch that does not frame the default view, once the camera is
    // back: the view of the object waiting to be bought, set by the level flow; unset or none
    // frames the default view. The camera knows no level flow.
    std::function<ZUtilities::ZCameraView*()> objectView;

    void Awake() override;
    void OnDestroy() override;
    // While the city shows, the camera stays on the city pose, which scrolls with the street.
    void Update() override;

    // Routines, started on this component by their callers. `onViewChanged` may be empty.
    engine::FrameRoutine SwitchingToCityView(float delayBeforeSwitching, Callback onViewChanged);
    engine::FrameRoutine SwitchingToPaintView(bool defaultView, float zCamDuration, bool showLoading,
                                              float delayBeforeSwitching, Callback onViewChanged);

    // The city button.
    void LoadCityView();
    // The city's return button: back with the loading panel, framing the selected object in 1 s.
    void LoadPaintView();
    // Instant: the city pose at once and the callback, with no panel, no delay and no OnCityShow.
    void SwitchToCityView(bool instant, float delayBeforeSwitching, Callback onViewChanged);
    void SwitchToPaintView(float zCamDuration, bool showLoading, float delayBeforeSwitching,
                           Callback onViewChanged);
    void SwitchToDefaultPaintView(float zCamDuration, bool showLoading, float delayBeforeSwitching,
                                  Callback onViewChanged);

    static void Reflect(engine::TypeBuilder<MainCameraController>& t);

  private:
    // Scene-data bindings take plain arguments only: these drop the callback.
    void BindSwitchToCityView(bool instant, float delayBeforeSwitching);
    void BindSwitchToPaintView(float zCamDuration, bool showLoading, float delayBeforeSwitching);
    void BindSwitchToDefaultPaintView(float zCamDuration, bool showLoading, float delayBeforeSwitching);

    // Puts this object at the pose's world position and rotation; a missing pose is reported.
    // Also ends a framing blend or shake of the view-framing cameras on this object or below it.
    void JumpTo(const engine::Ref<engine::Transform>& pose, const char* what);
    void StopCameraMotions();
    void ShowLoading(bool visible);
    // The selected object's view, or the default paint view when nothing is selected.
    ZUtilities::ZCameraView* ChooseView(bool defaultView) const;

    engine::Ref<ZUtilities::ZCameraView> paintCameraView;
    engine::Ref<engine::Transform> paintCameraTransform;
    engine::Ref<engine::Transform> cityCameraTransform;
    engine::Ref<engine::UIElementGroup> loadingUIEG;
    bool cityShown = false;
};
