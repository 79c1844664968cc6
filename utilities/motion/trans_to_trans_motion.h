// TransToTransMotion: moves the object between two marker transforms, pointA at the start of a
// forward cycle and pointB at its end, taking the markers' world position, local scale and world
// rotation as chosen. Markers are read at every step, so moving markers are followed. Both
// markers are scene-set; a missing one is reported and the step skipped.
#pragma once
#include "platform/core/transform.h"
#include "utilities/motion/object_motion.h"

namespace ZUtilities {

class TransToTransMotion : public ObjectMotion {
  public:
    // Puts the object on pointA first, then plays as the base does.
    void OnEnable() override;
    void ApplyMotion(float t, bool inverted) override;

    static void Reflect(engine::TypeBuilder<TransToTransMotion>& t);

  private:
    bool MarkersSet();

    engine::Ref<engine::Transform> pointA;
    engine::Ref<engine::Transform> pointB;
    bool controlPosition = true;
    bool controlScale = true;
    bool controlRotation = true;
};

}  // namespace ZUtilities
