// FrameRoutine: a C++20 coroutine stepped by the frame loop. Starting one (Component::
// StartRoutine) runs its first step inside the call; each step ends on a wait:
//   co_await NextFrame{};              the next frame
//   co_await WaitForSeconds{s};        the first frame whose game time >= start + s, within the
//                                      float's rounding of s (0: next frame)
//   co_await WaitUntil{pred};          the first later frame where pred() is true
//   co_await request;                  anything with isDone(): a resource load (a request
//                                      already done goes on at once, without a wait)
//   co_await handle;                   another routine (RoutineHandle) to finish
//   co_await SubRoutine();             starts it on the same owner and waits for its end
//   co_await EndOfFrame{};             after this frame's render
// A routine awaiting another goes on in the frame (and phase) in which that one ends.
//   RoutineHandle me = co_await ThisRoutine{};   the running routine's own handle, no wait
// Timed phases of an animation keep their clock in a TimedPhase (timed_phase.h); a component's
// one routine for a purpose lives in a RoutineSlot (routine_slot.h).
// The scheduler owns every started frame. Resuming never allocates; frames come from a pool.
// Coroutines take parameters by value and coroutine lambdas capture nothing: references
// dangle after the first suspension.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

namespace engine {

class Component;
class RoutineScheduler;

// Names one started routine; reads as not running once it ended or was stopped.
struct RoutineHandle {
    uint32_t slot = 0;  // 0 is none
    uint32_t generation = 0;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Reset() { slot = generation = 0; }
};

// A handle kept as a component's member. A copy of the component (Instantiate) starts with
// none: the routine belongs to the original, and the clone must not read it as its own.
struct RoutineField : RoutineHandle {
    RoutineField() = default;
    RoutineField(const RoutineField&) : RoutineHandle() {}
    RoutineField& operator=(const RoutineField&) {
        Reset();
        return *this;
    }
    RoutineField& operator=(const RoutineHandle& h) {
        RoutineHandle::operator=(h);
        return *this;
    }
};

class FrameRoutine {
  public:
    struct promise_type {
        // Kept to 24 bytes so that a typical frame fits one 64-byte line.
        uint32_t slot = 0;  // scheduler slot, set when started
        uint32_t generation = 0;
        union {
            double untilTime;  // timed waits: resume at or after this game time
            struct {
                const void* subject;
                bool (*check)(const void*);
            } poll;  // polled waits: predicates, requests, other routines
        };
        promise_type() : untilTime(0) {}
        RoutineHandle handle() const { return {slot, generation}; }

        FrameRoutine get_return_object() {
            return FrameRoutine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    FrameRoutine() = default;
    explicit FrameRoutine(Handle h) : h(h) {}
    FrameRoutine(FrameRoutine&& o) noexcept : h(o.h) { o.h = {}; }
    FrameRoutine& operator=(FrameRoutine&& o) noexcept;
    FrameRoutine(const FrameRoutine&) = delete;
    ~FrameRoutine();  // destroys a frame that was never started

    Handle Release() {
        Handle r = h;
        h = {};
        return r;
    }

    // Awaiting a routine object starts it on the awaiting routine's owner and waits for its end.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle waiter);
    void await_resume() const noexcept {}

  private:
    Handle h;
};

// Records the wait on the suspending routine's promise and queues it with the scheduler.
namespace detail {
struct QueueEntry {
    uint32_t slot;
    uint32_t generation;
    uint64_t frame;  // frame in which the wait began
};
// The running scheduler's wait queues; inline pushes keep a resumed step free of calls.
struct WaitQueues {
    std::vector<QueueEntry> frame, timed, polled, end, routine;
};
extern WaitQueues* activeQueues;
inline void Queue(std::vector<QueueEntry>& q, const FrameRoutine::promise_type& p) {
    q.push_back({p.slot, p.generation, Time::frameCount()});
}
inline void QueueFrame(FrameRoutine::promise_type& p) {
    Queue(activeQueues->frame, p);
}
inline void QueueEndOfFrame(FrameRoutine::promise_type& p) {
    Queue(activeQueues->end, p);
}
inline void QueueTimed(FrameRoutine::promise_type& p) {
    Queue(activeQueues->timed, p);
}
inline void QueuePolled(FrameRoutine::promise_type& p) {
    Queue(activeQueues->polled, p);
}
void WaitForRoutine(FrameRoutine::promise_type& p, RoutineHandle awaited);
// False when the routine was stopped during its running step: its step ends at the next wait.
bool GoesOn(const FrameRoutine::promise_type& p);

// How far before start + seconds a timed wait may end. A float duration stands for every value
// within half its last digit (0.1f is a hair above 0.1), and the clock is a sum of steps that
// can land a hair below an exact total; covering both, a duration that lands on a frame ends
// in the frame whose float clock reads it.
inline double DeadlineSlack(float seconds) {
    if (!std::isfinite(seconds)) return 0;
    const double halfDigit = (static_cast<double>(std::nextafter(seconds, INFINITY)) - seconds) * 0.5;
    return halfDigit + Time::kDeadlineTolerance;
}
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameRoutine::Handle h) const noexcept { detail::QueueFrame(h.promise()); }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameRoutine::Handle h) const noexcept { detail::QueueEndOfFrame(h.promise()); }
    void await_resume() const noexcept {}
};

// The timed wait. Shared instances (Yielders) may be awaited by any number of routines.
struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameRoutine::Handle h) const noexcept {
        auto& p = h.promise();
        p.untilTime = Time::timeAsDouble() + static_cast<double>(seconds) - detail::DeadlineSlack(seconds);
        detail::QueueTimed(p);
    }
    void await_resume() const noexcept {}
};

// Resumes in the first later frame where the predicate holds. Must stay alive while awaited
// (it does as the operand of co_await).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameRoutine::Handle h) const noexcept {
        auto& p = h.promise();
        p.poll.subject = this;
        p.poll.check = [](const void* s) {
            auto* w = static_cast<const WaitUntil*>(s);
            return !w->predicate || w->predicate();
        };
        detail::QueuePolled(p);
    }
    void await_resume() const noexcept {}
};

// Any pending request (resource loads) exposing `bool isDone() const`.
template <class R>
concept PendingRequest = requires(const R& r) {
    { r.isDone() } -> std::convertible_to<bool>;
};

template <PendingRequest R>
struct RequestAwaiter {
    const R* request;
    // Like polling isDone before each next-frame wait: a finished load costs no frame.
    bool await_ready() const noexcept { return request->isDone(); }
    void await_suspend(FrameRoutine::Handle h) const noexcept {
        auto& p = h.promise();
        p.poll.subject = request;
        p.poll.check = [](const void* s) { return static_cast<const R*>(s)->isDone(); };
        detail::QueuePolled(p);
    }
    void await_resume() const noexcept {}
};

template <PendingRequest R>
RequestAwaiter<R> operator co_await(const R& request) {
    return {&request};
}

struct RoutineAwaiter {
    RoutineHandle handle;
    bool await_ready() const noexcept { return false; }
    // Goes on at once when the routine has already ended, unless the waiter itself was stopped.
    bool await_suspend(FrameRoutine::Handle h) const noexcept {
        auto& p = h.promise();
        if (!detail::GoesOn(p)) return true;
        if (!handle.IsRunning()) return false;
        detail::WaitForRoutine(p, handle);
        return true;
    }
    void await_resume() const noexcept {}
};
inline RoutineAwaiter operator co_await(RoutineHandle h) {
    return {h};
}

// The running routine's own handle, without suspending: a routine that registers itself (to be
// stopped by the one that replaces it) can do so also within the step that started it.
struct ThisRoutine {
    RoutineHandle self;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(FrameRoutine::Handle h) noexcept {
        self = h.promise().handle();
        return false;  // carry on at once
    }
    RoutineHandle await_resume() const noexcept { return self; }
};

}  // namespace engine
