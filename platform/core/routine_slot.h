// RoutineSlot: the handle of the one routine a component keeps running for a purpose (a blend, a
// shake, a motion cycle). Starting stops the previous one first. A copied component (Instantiate)
// starts with an empty slot, so the copy can never stop the original's routine.
#pragma once
#include "platform/core/component.h"

namespace engine {

class RoutineSlot {
  public:
    RoutineSlot() = default;
    RoutineSlot(const RoutineSlot&) {}
    // An assigned slot keeps its own routine: the routine belongs to this component.
    RoutineSlot& operator=(const RoutineSlot&) { return *this; }

    // Stops the running one, then starts `routine` on `owner` (its first step runs now).
    void Start(Component& owner, FrameRoutine routine) {
        Stop(owner);
        handle = owner.StartRoutine(std::move(routine));
    }
    // Empty afterwards, also when the handle was not the owner's (StopRoutine says so).
    void Stop(Component& owner) {
        owner.StopRoutine(handle);
        handle.Reset();
    }
    bool IsRunning() const { return handle.IsRunning(); }
    RoutineHandle Handle() const { return handle; }

  private:
    RoutineHandle handle;
};

}  // namespace engine
