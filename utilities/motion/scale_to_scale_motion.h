// ScaleToScaleMotion: pulses the object's local scale between scaleA (start of a forward cycle)
// and scaleB (its end). The interpolation clamps, so overshooting curves stop at the two scales.
// The rest state is the local scale the object had at creation.
#pragma once
#include "utilities/motion/object_motion.h"

namespace ZUtilities {

class ScaleToScaleMotion : public ObjectMotion {
  public:
    void Awake() override;
    void ApplyMotion(float t, bool inverted) override;
    void GoToNormalState() override;

    static void Reflect(engine::TypeBuilder<ScaleToScaleMotion>& t);

  private:
    void CaptureNormalState();

    engine::Vec3 scaleA{1, 1, 1};
    engine::Vec3 scaleB{1, 1, 1};
    engine::Vec3 normalLocalScale{1, 1, 1};
    bool initialized = false;
};

}  // namespace ZUtilities
