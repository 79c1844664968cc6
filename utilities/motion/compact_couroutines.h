// CompactCouroutines: the timed-step routine. After an optional delay it calls a step action with
// the progress 0 to 1 once per frame for a duration, then the step at 1 and an end action. Delays
// and durations at or below 0.001 s count as zero; the timed waits come from Yielders. Any of the
// three actions may be empty. The routine belongs to the component it is started on.
#pragma once
#include <functional>

#include "platform/core/component.h"

namespace ZUtilities {

// "Couroutines" (sic): the name the game's callers use, kept on purpose.
class CompactCouroutines {
  public:
    using Execution = std::function<void(float progress)>;
    using Callback = std::function<void()>;

    static constexpr float kNoTime = 0.001f;

    // A new routine, not started yet.
    static engine::FrameRoutine CompactCoroutine(float startAfter, float duration, Execution execute,
                                                 Callback onStart, Callback onEnd);
    // Builds the same routine and starts it on player (its first step runs inside this call).
    static engine::RoutineHandle StartCompactCoroutine(engine::Component& player, float startAfter,
                                                       float duration, Execution execute, Callback onStart,
                                                       Callback onEnd);
};

}  // namespace ZUtilities
