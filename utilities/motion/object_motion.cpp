/*
 * Plays eased cycles through one coroutine. Play starts C_Cycles in the motionEnum slot; the
 * coroutine waits out its delay, then once a frame eases the phase's progress and hands it to the
 * virtual ApplyMotion, which derived motions override. After a cycle the wrap mode decides whether
 * another follows and in which direction.
 */
#include "utilities/motion/object_motion.h"

#include "platform/core/game_object.h"
#include "platform/core/timed_phase.h"
#include "utilities/helpers/yielders.h"

namespace ZUtilities {

TINTTOWN_COMPONENT(ObjectMotion);

void ObjectMotion::Reflect(engine::TypeBuilder<ObjectMotion>& t) {
    t.Field("playOnEnable", &ObjectMotion::playOnEnable)
        .Field("wrapMode", &ObjectMotion::wrapMode)
        .Field("easingType", &ObjectMotion::easingType)
        .Field("cycleDuration", &ObjectMotion::cycleDuration)
        .Field("firstCycleDelay", &ObjectMotion::firstCycleDelay)
        .Field("newCyclesDelay", &ObjectMotion::newCyclesDelay)
        .Operation("Play", &ObjectMotion::Play)
        .Operation("Stop", &ObjectMotion::Stop)
        .Operation("SetPlayOnEnable", &ObjectMotion::SetPlayOnEnable)
        .Operation("GoToNormalState", &ObjectMotion::GoToNormalState);
}

void ObjectMotion::OnEnable() {
    if (playOnEnable) Play();
}

void ObjectMotion::OnDisable() {
    Stop();
}

void ObjectMotion::Play() {
    if (!gameObject().activeInHierarchy()) return;
    // A restart runs forward, even when the previous routine was stopped on its way back.
    motionEnum.Start(*this, C_Cycles(firstCycleDelay.GetRandomValue(), /*inverted=*/false));
}

void ObjectMotion::Stop() {
    motionEnum.Stop(*this);
}

// One routine runs every cycle in turn; the pause before each is drawn as the previous one ends.
engine::FrameRoutine ObjectMotion::C_Cycles(float delay, bool inverted) {
    for (;;) {
        co_await Yielders::GetWaitForSeconds(delay);  // always a timed wait: at least one frame
        for (auto phase = engine::TimedPhase::Begin(cycleDuration); phase.Running();
             co_await engine::NextFrame{})
            ApplyMotion(easingType.Ease(phase.Progress()), inverted);
        // The wrap mode is read after each cycle, so a change made during one decides what follows
        // it. Ping-pong runs forward, back, forward; a loop clears the flag so that leaving
        // ping-pong cannot leave it running backwards.
        if (wrapMode == kWrapPingPong)
            inverted = !inverted;
        else if (wrapMode == kWrapLoop)
            inverted = false;
        else
            co_return;
        delay = newCyclesDelay.GetRandomValue();
    }
}

}  // namespace ZUtilities
