// ZCamera: frames ZCameraViews exactly for the screen's aspect ratio with the camera on the same
// object, at once or in an eased blend, and offers a screen shake and a coloured flash on a UI
// image. Registers with GlobalCamMan at creation, so every camera answers every request. The
// blend, the shake and the flash are routines of this component (at most one of each); they end
// when it is disabled or destroyed, leaving the camera where the last step put it.
#pragma once
#include <functional>

#include "platform/core/component.h"
#include "platform/core/connection.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/core/routine_slot.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "utilities/camera/camera_framing_types.h"
#include "utilities/camera/flash_data.h"
#include "utilities/camera/z_camera_view.h"

namespace ZUtilities {

class ZCamera : public engine::Component {
  public:
    using Callback = std::function<void()>;

    // Where a camera stands to frame a view.
    struct Pose {
        engine::Vec3 position;
        engine::Quat rotation;
        float fieldOfView;
    };
    // The pose that frames `view` from `cam` as it stands now, adapting by `adaption`. Writes
    // "FitInside is not developed yet!" and keeps the camera's position for a FitInside view with
    // an offsetting pivot.
    static Pose TargetPose(const engine::Camera& cam, const ZCameraView& view, AdaptionType adaption);

    void Awake() override;
    void OnDisable() override;

    // At once (and the callback before returning) when delay <= 0 and duration <= 0.001; else an
    // EaseInOut blend from the pose at the call, after the delay, replacing a running blend.
    void CoverView(ZCameraView* view, float delay, float duration, Callback onReachedView);
    // Random offsets of up to power on each world axis around the rest position, for duration.
    void Shake(float power, float duration);
    void Flash(FlashData data);
    // The editor's twin of CoverView: the pose at once, no callback, a running blend untouched.
    void CoverViewEditor(ZCameraView* view);
    // Ends a running blend and shake where they left the camera, without callbacks; a jump
    // made right after then holds (a flash plays on).
    void StopMotions();

    engine::Vec3 NormalPosition() const { return normalPos; }
    bool IsBlending() const { return coveringEnum.IsRunning(); }
    bool IsShaking() const { return shakingEnum.IsRunning(); }
    bool IsFlashing() const { return flashingEnum.IsRunning(); }

    static void Reflect(engine::TypeBuilder<ZCamera>& t);

  private:
    // Listeners on the relay's events, which can outlive this component.
    engine::Connections eventListeners;
    void Apply(const Pose& pose);
    engine::FrameRoutine Shaking(float power, float duration);
    engine::FrameRoutine Flashing(FlashData data);
    void ShowFlash(const FlashData& data, float alpha);

    engine::Ref<ZCameraView> initialView;
    AdaptionType camAdaptionType = AdaptionType::Pos;
    engine::Ref<engine::Image> flasher;

    engine::Ref<engine::Camera> myCam;
    engine::Vec3 normalPos{0, 0, 0};
    engine::RoutineSlot coveringEnum;
    engine::RoutineSlot shakingEnum;
    engine::RoutineSlot flashingEnum;
};

}  // namespace ZUtilities
