/*
 * Sets the object's transform from two markers at each step of the base's cycle. ApplyMotion picks
 * the start and end marker by direction, then blends the channels that are switched on.
 */
#include "utilities/motion/trans_to_trans_motion.h"

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace ZUtilities {

TINTTOWN_COMPONENT(TransToTransMotion);

void TransToTransMotion::Reflect(engine::TypeBuilder<TransToTransMotion>& t) {
    t.Base<ObjectMotion>()
        .Field("pointA", &TransToTransMotion::pointA)
        .Field("pointB", &TransToTransMotion::pointB)
        .Field("controlPosition", &TransToTransMotion::controlPosition)
        .Field("controlScale", &TransToTransMotion::controlScale)
        .Field("controlRotation", &TransToTransMotion::controlRotation);
}

bool TransToTransMotion::MarkersSet() {
    if (pointA && pointB) return true;
    return engine::Fail(*this, "needs both pointA and pointB", false);
}

void TransToTransMotion::OnEnable() {
    // Done before the base can start a cycle, even with controlPosition off; an unset pointA is
    // skipped here without a report.
    if (pointA) transform().SetPosition(pointA->position());
    ObjectMotion::OnEnable();
}

void TransToTransMotion::ApplyMotion(float t, bool inverted) {
    if (!MarkersSet()) return;
    // Swapping the ends keeps t counting from the cycle's start: inverted at 0.25 means a quarter
    // of the way from pointB to pointA.
    engine::Transform& from = inverted ? *pointB : *pointA;
    engine::Transform& to = inverted ? *pointA : *pointB;
    if (controlPosition) transform().SetPosition(engine::Lerp(from.position(), to.position(), t));
    if (controlScale) transform().localScale = engine::Lerp(from.localScale, to.localScale, t);
    if (controlRotation) transform().SetRotation(engine::Slerp(from.rotation(), to.rotation(), t));
}

}  // namespace ZUtilities
