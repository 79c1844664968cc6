/*
 * Frames views with a camera, moving it at once or over time, and adds position shakes and a
 * fading screen flash. Requests arrive through direct calls or the GlobalCamMan events that Awake
 * subscribes to. CoverView has TargetPose work out the final pose, then applies it or blends
 * towards it in a coroutine. Covering, shaking and flashing each have their own coroutine handle;
 * the first two both write the camera's position, while a flash touches only the flasher image.
 */
#include "utilities/camera/z_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/timed_phase.h"
#include "utilities/camera/global_cam_man.h"
#include "utilities/helpers/yielders.h"
#include "utilities/motion/compact_couroutines.h"
#include "utilities/motion/motion_equations.h"

namespace ZUtilities {

TINTTOWN_COMPONENT(ZCamera);

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;
constexpr float kNoTime = 0.001f;

// A corner pivot passes one vertical and one horizontal test, and TargetPose asks only the pair
// for the axis it did not match. Center passes none, so the view stays in the middle.
bool IsTopPivot(Pivot p) {
    return p == Pivot::Top || p == Pivot::TopLeft || p == Pivot::TopRight;
}
bool IsBottomPivot(Pivot p) {
    return p == Pivot::Bottom || p == Pivot::BottomLeft || p == Pivot::BottomRight;
}
bool IsLeftPivot(Pivot p) {
    return p == Pivot::Left || p == Pivot::TopLeft || p == Pivot::BottomLeft;
}
bool IsRightPivot(Pivot p) {
    return p == Pivot::Right || p == Pivot::TopRight || p == Pivot::BottomRight;
}

// Normalised component-wise blend, through the nearer of q and -q so it never passes zero.
engine::Quat Nlerp(engine::Quat a, engine::Quat b, float k) {
    // q and -q are the same rotation, so the flip changes the path of the blend and not where it
    // ends.
    if (glm::dot(a, b) < 0.f) b = -b;
    engine::Quat q(a.w + (b.w - a.w) * k, a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k,
                   a.z + (b.z - a.z) * k);
    return glm::normalize(q);
}
}  // namespace

void ZCamera::Reflect(engine::TypeBuilder<ZCamera>& t) {
    t.Field("initialView", &ZCamera::initialView)
        .Field("camAdaptionType", &ZCamera::camAdaptionType)
        .Field("flasher", &ZCamera::flasher);
}

// Computes the pose without moving the camera. The view's local scale gives its width and height,
// and the camera is placed on the side its forward axis points to, looking back at it.
ZCamera::Pose ZCamera::TargetPose(const engine::Camera& cam, const ZCameraView& view, AdaptionType adaption) {
    const float a = cam.aspect();
    const float phi = cam.fieldOfView;
    const engine::Vec3 c = cam.transform().position();
    const engine::Transform& vt = view.transform();
    const engine::Vec3 v = vt.position();
    const engine::Vec3 f = vt.forward(), u = vt.up(), r = vt.right();
    const float w = vt.localScale.x, h = vt.localScale.y;

    // The present distance is kept in FoV mode and replaced in Pos mode.
    float d = glm::distance(c, v);
    Pose pose{c, engine::LookRotation(-f, engine::Vec3(0, 1, 0)), phi};

    const CoveringType covering = view.CoveringType();
    const float viewAspect = w / h;
    // Fixes which side of the view the frame matches. For a 4 by 4 view on a screen of aspect 0.5,
    // Envelope matches the width: the frame is 4 / 0.5 = 8 high and e is 4, the spare height.
    const bool matchWidth = (covering == CoveringType::FitInside && a > viewAspect) ||
                            (covering == CoveringType::Envelope && a < viewAspect);
    float frameHeight, e;
    if (matchWidth) {
        frameHeight = (1.f / a) * w;
        e = std::fabs(frameHeight - h);
    } else {
        frameHeight = h;
        e = std::fabs(h * a - w);
    }

    // Both branches solve tan(fov / 2) = (frameHeight / 2) / d, one for the angle and one for the
    // distance. A frame 8 high seen at 90 degrees needs d = 4 / tan(45) = 4.
    if (adaption == AdaptionType::FoV)
        pose.fieldOfView = 2.f * std::atan((0.5f * frameHeight) / d) * kRadToDeg;
    else if (adaption == AdaptionType::Pos)
        d = (0.5f * frameHeight) / std::tan(phi * 0.5f * kDegToRad);

    engine::Vec3 p = v + f * d;
    const Pivot pivot = view.Pivot();
    bool offset = false;
    if (matchWidth) {
        // Half the spare size brings one edge flush. With a frame 8 high and a view 4 high, Top
        // lowers the camera by 2, so the frame's top is at -2 + 4 = 2, the view's own top edge.
        if (IsTopPivot(pivot))
            p -= u * (e / 2.f), offset = true;
        else if (IsBottomPivot(pivot))
            p += u * (e / 2.f), offset = true;
    } else {
        if (IsLeftPivot(pivot))
            p += r * (e / 2.f), offset = true;
        else if (IsRightPivot(pivot))
            p -= r * (e / 2.f), offset = true;
    }
    if (offset && covering == CoveringType::FitInside)
        return engine::Fail(engine::kWordForWord, "FitInside is not developed yet!", pose);
    pose.position = p;
    return pose;
}

void ZCamera::Awake() {
    myCam = gameObject().GetComponent<engine::Camera>();
    if (!myCam) engine::Log::Error(engine::ErrorPrefix(*this) + "has no camera");
    // With no delay or duration this moves the camera within the call, so the position read next
    // is already the framed one.
    if (initialView) CoverView(initialView.get(), 0.f, 0.f, nullptr);
    normalPos = transform().position();
    // Must come before the subscriptions, because the event getters return null until it has run.
    GlobalCamMan::Initialize();
    eventListeners.Add(GlobalCamMan::OnChangeView()->AddListener(
        [this](ZCameraView* view, float delay, float duration, Callback cb) {
            CoverView(view, delay, duration, std::move(cb));
        }));
    eventListeners.Add(GlobalCamMan::OnShake()->AddListener(
        [this](float power, float duration) { Shake(power, duration); }));
    eventListeners.Add(GlobalCamMan::OnFlash()->AddListener([this](FlashData data) { Flash(data); }));
}

void ZCamera::OnDisable() {
    coveringEnum.Stop(*this);
    shakingEnum.Stop(*this);
    flashingEnum.Stop(*this);
}

// Unlike OnDisable, this lets a flash run on.
void ZCamera::StopMotions() {
    coveringEnum.Stop(*this);
    shakingEnum.Stop(*this);
}

void ZCamera::Apply(const Pose& pose) {
    transform().SetPosition(pose.position);
    transform().SetRotation(pose.rotation);
    if (myCam) myCam->fieldOfView = pose.fieldOfView;
}

void ZCamera::CoverView(ZCameraView* view, float delay, float duration, Callback onReachedView) {
    if (!view) return engine::Fail(*this, "there is no view to cover");
    if (!myCam) return engine::Fail(*this, "has no camera");
    // Written as a negated test so that a NaN scale is refused along with zero and negative ones;
    // TargetPose divides by the height.
    if (!(view->transform().localScale.x > 0.f && view->transform().localScale.y > 0.f))
        return engine::Fail(*this, "the view '" + view->gameObject().name() + "' has no area to frame");
    // Worked out once per request, so a view that moves during the delay or the blend is not
    // followed.
    const Pose target = TargetPose(*myCam, *view, camAdaptionType);
    // On this path the callback runs before CoverView returns, so callers must be ready for it in
    // the same call.
    if (delay <= 0.f && duration <= kNoTime) {
        Apply(target);
        if (onReachedView) onReachedView();
        return;
    }
    const Pose start{transform().position(), transform().rotation(), myCam->fieldOfView};
    auto step = [this, start, target](float t) {
        const float k = MotionEquations::EaseInOut(t, 2);
        Apply(Pose{start.position + (target.position - start.position) * k,
                   Nlerp(start.rotation, target.rotation, k),
                   start.fieldOfView + (target.fieldOfView - start.fieldOfView) * k});
    };
    // Applies the exact target again, so no blending remainder is left, and only then tells the
    // caller.
    auto end = [this, target, onReachedView = std::move(onReachedView)] {
        Apply(target);
        if (onReachedView) onReachedView();
    };
    coveringEnum.Start(*this, CompactCouroutines::CompactCoroutine(delay, duration, step, nullptr, end));
}

void ZCamera::CoverViewEditor(ZCameraView* view) {
    // Looks the camera up itself because myCam is not set until Awake has run.
    engine::Camera* cam = gameObject().GetComponent<engine::Camera>();
    if (!view || !cam) return engine::Fail(*this, "a view and a camera are needed to align");
    const Pose target = TargetPose(*cam, *view, camAdaptionType);
    transform().SetPosition(target.position);
    transform().SetRotation(target.rotation);
    cam->fieldOfView = target.fieldOfView;
}

void ZCamera::Shake(float power, float duration) {
    shakingEnum.Start(*this, Shaking(power, duration));
}

engine::FrameRoutine ZCamera::Shaking(float power, float duration) {
    // A negative power would turn the random range's bounds around.
    power = std::fabs(power);
    for (auto phase = engine::TimedPhase::Begin(duration); phase.Running(); co_await engine::NextFrame{}) {
        const engine::Vec3 offset(engine::Random::Range(-power, power), engine::Random::Range(-power, power),
                                  engine::Random::Range(-power, power));
        // Each offset is added to the fixed normalPos and not to the current position, so the
        // random steps do not add up to a drift.
        transform().SetPosition(normalPos + offset);
    }
    transform().SetPosition(normalPos);
}

void ZCamera::Flash(FlashData data) {
    if (!flasher) return engine::Fail(*this, "has no flasher image to flash");
    flashingEnum.Start(*this, Flashing(data));
}

void ZCamera::ShowFlash(const FlashData& data, float alpha) {
    if (flasher) flasher->color = engine::Color(data.Color.r, data.Color.g, data.Color.b, alpha);
}

// Takes the data by value because the coroutine outlives the call that started it. A phase whose
// duration is zero or less is skipped, and the flasher is tested at each use since it may
// disappear between frames.
engine::FrameRoutine ZCamera::Flashing(FlashData data) {
    // Made transparent before it is enabled, so the alpha left from earlier use does not show.
    ShowFlash(data, 0.f);
    if (flasher) flasher->SetEnabled(true);
    if (data.ShowDuration > 0.f) {
        for (auto phase = engine::TimedPhase::Begin(data.ShowDuration); phase.Running();
             co_await engine::NextFrame{}) {
            const float a = data.Power * phase.Progress();
            ShowFlash(data, std::max(0.f, std::min(a, data.Power)));
        }
    }
    // The last frame of the fade-in may fall short of the peak, and with no fade-in this is what
    // shows the flash.
    ShowFlash(data, data.Power);
    if (data.VisibleDuration > 0.f) co_await Yielders::GetWaitForSeconds(data.VisibleDuration);
    if (data.HideDuration > 0.f) {
        for (auto phase = engine::TimedPhase::Begin(data.HideDuration); phase.Running();
             co_await engine::NextFrame{}) {
            const float s = MotionEquations::EaseIn(phase.Progress(), 2);
            // Falls from Power to 0 as s goes from 0 to 1: with Power 0.8 and s 0.25 the alpha is
            // 0.6.
            ShowFlash(data, data.Power + (0.f - data.Power) * engine::Clamp01(s));
        }
    }
    ShowFlash(data, 0.f);
    if (flasher) flasher->SetEnabled(false);
}

}  // namespace ZUtilities
