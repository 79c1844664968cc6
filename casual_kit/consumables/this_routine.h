// ThisRoutine: `engine::RoutineHandle me = co_await ThisRoutine{};` gives a running routine its own
// handle without suspending, so it can register itself (the bar count-up stops the one it replaces
// and must be stoppable in turn, also when it registers within the step that started it).
#pragma once
#include "platform/core/routine.h"

namespace ZCasualGameKit {

struct ThisRoutine {
    engine::RoutineHandle handle;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(engine::FrameRoutine::Handle h) noexcept {
        handle = {h.promise().slot, h.promise().generation};
        return false;  // carry on at once
    }
    engine::RoutineHandle await_resume() const noexcept { return handle; }
};

}  // namespace ZCasualGameKit
