// RoutineScheduler: owns the frames of started routines and resumes those whose wait is
// over, once per frame (and once more after render for end-of-frame waits). A suspending
// routine queues itself by the kind of its wait, so a frame touches only the routines that
// can resume: next-frame waits are resumed without any check, timed and polled waits are
// checked, and waits for another routine are checked only after some routine has ended. Slots and queues are
// reused, so the steady state allocates nothing, and frames come from a size-class pool. Main thread only.
#pragma once
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {

class RoutineScheduler {
  public:
    RoutineScheduler();
    ~RoutineScheduler();  // destroys every frame still held

    static RoutineScheduler* Current();

    // Runs the first step now; returns none when the routine ended within it.
    RoutineHandle Start(Component* owner, FrameRoutine routine);
    // Stops a routine; a routine that is running is only marked and freed once it suspends.
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component* owner);

    // The frame loop's routine phase: resumes every routine whose wait is over.
    void ResumeReady(uint64_t frame, double time);
    // After render: resumes the routines that wait for the end of this frame.
    void ResumeEndOfFrame(uint64_t frame);

    // The one staleness check: the slot still holds that start of it and was not stopped.
    bool IsRunning(RoutineHandle h) const { return h.slot != 0 && h.slot < slots.size() && Current(h); }
    // The component a running routine belongs to (none once it is gone).
    Component* OwnerOf(uint32_t slot) const;
    size_t RunningCount() const { return liveCount; }

  private:
    using Entry = detail::QueueEntry;
    // 16 bytes, four to a cache line: the resume loop reads nothing else but the frame.
    struct Slot {
        FrameRoutine::Handle frame;
        uint32_t generation = 0;
        bool running = false;  // inside resume right now
        bool stopRequested = false;
        bool live = false;
    };
    // For handles whose slot is known to exist (queued entries).
    bool Current(RoutineHandle h) const {
        const Slot& s = slots[h.slot];
        return s.live && s.generation == h.generation && !s.stopRequested;
    }
    void Resume(uint32_t index);
    void Free(uint32_t index);
    // Resumes the entries of a queue that are ready; the others stay queued for a later check.
    template <class Ready>
    void Drain(std::vector<Entry>& queue, Ready ready);
    // Resumes the routines whose awaited routine has ended, again and again while that ends
    // more: a grandparent goes on in the same phase as the parent whose child ended.
    void WakeWaiters();

    std::vector<Slot> slots;
    std::vector<ObjectId> owners;  // by slot; read only when starting, stopping by owner, nesting
    std::vector<uint32_t> freeSlots;
    detail::WaitQueues queues;
    std::vector<Entry> scratch;  // the queue being drained this phase
    size_t liveCount = 0;
    bool routineEnded = false;  // since the last WakeWaiters
    RoutineScheduler* previous = nullptr;
};

}  // namespace engine
