/*
 * Scales the object by interpolating between two set scales, and remembers the object's own scale
 * so that GoToNormalState can restore it.
 */
#include "utilities/motion/scale_to_scale_motion.h"

#include "platform/core/transform.h"

namespace ZUtilities {

TINTTOWN_COMPONENT(ScaleToScaleMotion);

void ScaleToScaleMotion::Reflect(engine::TypeBuilder<ScaleToScaleMotion>& t) {
    t.Base<ObjectMotion>()
        .Field("scaleA", &ScaleToScaleMotion::scaleA)
        .Field("scaleB", &ScaleToScaleMotion::scaleB);
}

void ScaleToScaleMotion::Awake() {
    CaptureNormalState();
}

void ScaleToScaleMotion::CaptureNormalState() {
    // Only the first capture counts, since a later one could record a scale the motion had already
    // changed. GoToNormalState also captures, so it has a valid rest scale even if it is called
    // before Awake.
    if (initialized) return;
    normalLocalScale = transform().localScale;
    initialized = true;
}

void ScaleToScaleMotion::ApplyMotion(float t, bool inverted) {
    transform().localScale = inverted ? engine::Lerp(scaleB, scaleA, t) : engine::Lerp(scaleA, scaleB, t);
}

void ScaleToScaleMotion::GoToNormalState() {
    CaptureNormalState();
    transform().localScale = normalLocalScale;
}

}  // namespace ZUtilities
