/*
 * Holds three static events that Initialize creates together and that ChangeView, Shake and Flash
 * forward to, each send guarded by a null check.
 */
#include "utilities/camera/global_cam_man.h"

namespace ZUtilities {

void GlobalCamMan::Initialize() {
    // Each camera calls this when it is created; making new events again would drop the listeners
    // of earlier cameras.
    if (initialized) return;
    onShake = std::make_unique<CamShakeEvent>();
    onFlash = std::make_unique<CamFlashEvent>();
    onChangeView = std::make_unique<CamChangeViewEvent>();
    initialized = true;
}

void GlobalCamMan::ChangeView(ZCameraView* view, float delay, float duration,
                              std::function<void()> onReachedView) {
    if (onChangeView) onChangeView->Invoke(view, delay, duration, std::move(onReachedView));
}

void GlobalCamMan::Shake(float power, float duration) {
    if (onShake) onShake->Invoke(power, duration);
}

void GlobalCamMan::Flash(FlashData data) {
    if (onFlash) onFlash->Invoke(data);
}

void GlobalCamMan::ResetForTests() {
    onChangeView.reset();
    onShake.reset();
    onFlash.reset();
    initialized = false;
}

}  // namespace ZUtilities
