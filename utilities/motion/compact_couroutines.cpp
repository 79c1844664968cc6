/*
 * After the delay, control takes one of three paths: an immediate finish, a plain wait when there
 * is no step to call, or a loop that suspends between steps.
 */
#include "utilities/motion/compact_couroutines.h"

#include "platform/core/timed_phase.h"
#include "utilities/helpers/yielders.h"

namespace ZUtilities {

// The actions are taken by value so that the coroutine owns them across its suspensions.
engine::FrameRoutine CompactCouroutines::CompactCoroutine(float startAfter, float duration, Execution execute,
                                                          Callback onStart, Callback onEnd) {
    if (startAfter > kNoTime) co_await Yielders::GetWaitForSeconds(startAfter);
    if (onStart) onStart();
    if (duration <= kNoTime) {
        if (execute) execute(1.f);
        if (onEnd) onEnd();
        co_return;
    }
    if (!execute) {
        co_await Yielders::GetWaitForSeconds(duration);
        if (onEnd) onEnd();
        co_return;
    }
    // The first step runs right after onStart, with no frame between them.
    for (auto phase = engine::TimedPhase::Begin(duration); phase.Running(); co_await engine::NextFrame{})
        execute(phase.Progress());
    // The loop can end on a progress below 1, so the final value is delivered explicitly.
    execute(1.f);
    if (onEnd) onEnd();
}

engine::RoutineHandle CompactCouroutines::StartCompactCoroutine(engine::Component& player, float startAfter,
                                                                float duration, Execution execute,
                                                                Callback onStart, Callback onEnd) {
    return player.StartRoutine(
        CompactCoroutine(startAfter, duration, std::move(execute), std::move(onStart), std::move(onEnd)));
}

}  // namespace ZUtilities
