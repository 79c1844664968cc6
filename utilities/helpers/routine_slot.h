// RoutineSlot: the handle of the one routine a component keeps running for a purpose (a blend, a
// shake, a motion cycle). Starting stops the previous one first. A copied component (Instantiate)
// starts with an empty slot, so the copy can never stop the original's routine.
#pragma once
#include "platform/core/component.h"

namespace ZUtilities {

class RoutineSlot {
  public:
    RoutineSlot() = default;
    RoutineSlot(const RoutineSlot&) {}
    RoutineSlot& operator=(const RoutineSlot&) { return *this; }

    // Stops the running one, then starts `routine` on `owner` (its first step runs now).
    void Start(engine::Component& owner, engine::FrameRoutine routine) {
        Stop(owner);
        handle = owner.StartRoutine(std::move(routine));
    }
    void Stop(engine::Component& owner) {
        if (handle) owner.StopRoutine(handle);
        handle.Reset();
    }
    bool IsRunning() const { return handle.IsRunning(); }
    engine::RoutineHandle Handle() const { return handle; }

  private:
    engine::RoutineHandle handle;
};

}  // namespace ZUtilities
