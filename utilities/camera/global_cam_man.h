// GlobalCamMan: the static relay through which gameplay frames views, shakes and flashes. Each
// request goes to every registered ZCamera through the three events, which exist only once the
// first camera was created: requests before that are dropped silently. Cameras register at
// creation and never unregister; a listener whose camera is gone is skipped.
#pragma once
#include <functional>
#include <memory>

#include "platform/core/listener_event.h"
#include "utilities/camera/flash_data.h"

namespace ZUtilities {

class ZCameraView;

using CamChangeViewEvent = engine::ListenerEvent<ZCameraView*, float, float, std::function<void()>>;
using CamShakeEvent = engine::ListenerEvent<float, float>;
using CamFlashEvent = engine::ListenerEvent<FlashData>;

class GlobalCamMan {
  public:
    // Creates OnShake, OnFlash and OnChangeView once; later calls do nothing.
    static void Initialize();
    static bool Initialized() { return initialized; }

    // onReachedView may be empty.
    static void ChangeView(ZCameraView* view, float delay, float duration,
                           std::function<void()> onReachedView);
    static void Shake(float power, float duration);
    static void Flash(FlashData data);

    // None until Initialize.
    static CamChangeViewEvent* OnChangeView() { return onChangeView.get(); }
    static CamShakeEvent* OnShake() { return onShake.get(); }
    static CamFlashEvent* OnFlash() { return onFlash.get(); }

    // Drops the events and their listeners (tests start from a program without cameras).
    static void ResetForTests();

  private:
    static inline std::unique_ptr<CamChangeViewEvent> onChangeView;
    static inline std::unique_ptr<CamShakeEvent> onShake;
    static inline std::unique_ptr<CamFlashEvent> onFlash;
    static inline bool initialized = false;
};

}  // namespace ZUtilities
