// RoutineScheduler: owns the frames of started routines and resumes those whose wait is
// over, once per frame (and once more after render for end-of-frame waits). Slots are
// reused, so a steady state of starting and finishing routines allocates nothing but frames,
// and frames come from a size-class pool. Main thread only.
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

    bool IsRunning(RoutineHandle h) const;
    size_t RunningCount() const { return active.size() - removedInActive; }

private:
    struct Slot {
        FrameRoutine::Handle frame;
        uint32_t generation = 0;
        ObjectId owner;
        bool running = false;       // inside resume right now
        bool stopRequested = false;
        bool live = false;
    };
    bool Ready(const Slot& s, uint64_t frame, double time) const;
    void Resume(uint32_t index);
    void Free(uint32_t index);
    void Compact();

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<RoutineHandle> active;  // in start order; entries of freed slots are skipped, then compacted
    size_t removedInActive = 0;
    int iterating = 0;
    RoutineScheduler* previous = nullptr;
};

}  // namespace engine
