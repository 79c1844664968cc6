#include "platform/core/routine_scheduler.h"

#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/hook_scope.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/size_class_pool.h"
#include "platform/core/time.h"

namespace engine {
namespace {
RoutineScheduler* current = nullptr;

// Coroutine frames by size class of 64 bytes up to 4 KiB, 64 frames a slab; larger ones go to the
// heap. Slabs are 64-byte aligned so that neighbouring frames share no line by accident.
struct FrameClasses {
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kLargest = 63 * kGrain;
    static constexpr std::size_t kClasses = kLargest / kGrain + 1;
    static constexpr std::align_val_t kAlignment{64};
    static std::size_t ClassOf(std::size_t n) { return (n + kGrain - 1) / kGrain; }
    static std::size_t BlockBytes(std::size_t c) { return c * kGrain; }
    static std::size_t BlocksPerSlab(std::size_t) { return 64; }
    static void* Get(std::size_t bytes) { return ::operator new(bytes, kAlignment); }
    static void Put(void* p, std::size_t) { ::operator delete(p, kAlignment); }
};
constinit SizeClassPool<FrameClasses> framePool;

}  // namespace

namespace detail {
WaitQueues* activeQueues = nullptr;
}  // namespace detail

void* FrameRoutine::promise_type::operator new(std::size_t size) {
    return framePool.Allocate(size);
}

void FrameRoutine::promise_type::operator delete(void* p, std::size_t size) {
    framePool.Free(p, size);
}

void FrameRoutine::promise_type::unhandled_exception() {
    // Called inside the coroutine's own handler: rethrowing reads what was thrown.
    std::string what;
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "something that is not a std::exception";
    }
    RoutineScheduler* s = RoutineScheduler::Current();
    Component* owner = s ? s->OwnerOf(slot) : nullptr;
    std::string whose = "A routine";
    if (owner)
        whose += " of " + TypeName(*owner) + " on '" +
                 (owner->hasOwner() ? owner->gameObject().name() : "?") + "'";
    // The last line before the end: it names the routine's owner so the crash can be traced.
    Log::Error(whose + " threw: " + what + "; the game cannot continue safely");
    std::terminate();
}

FrameRoutine& FrameRoutine::operator=(FrameRoutine&& o) noexcept {
    if (this != &o) {
        if (h) h.destroy();
        h = o.h;
        o.h = {};
    }
    return *this;
}

FrameRoutine::~FrameRoutine() {
    if (h) h.destroy();
}

bool FrameRoutine::await_suspend(Handle waiter) {
    // A waiter stopped in its running step (its object went inactive) suspends here for good:
    // its step ends at this wait, and a stopped routine starts nothing new.
    if (!detail::GoesOn(waiter.promise())) return true;
    RoutineScheduler* s = RoutineScheduler::Current();
    Component* owner = s ? s->OwnerOf(waiter.promise().slot) : nullptr;
    if (!owner) return false;
    RoutineHandle child = s->Start(owner, std::move(*this));
    if (!detail::GoesOn(waiter.promise())) return true;  // stopped inside the child's first step
    if (!child.IsRunning()) return false;                // ended within its first step: go on at once
    detail::WaitForRoutine(waiter.promise(), child);
    return true;
}

namespace detail {
bool GoesOn(const FrameRoutine::promise_type& p) {
    return p.handle().IsRunning();
}

void WaitForRoutine(FrameRoutine::promise_type& p, RoutineHandle awaited) {
    // The handle travels in the subject pointer's bits; no storage needed.
    uint64_t bits = (uint64_t(awaited.slot) << 32) | awaited.generation;
    p.poll.subject = reinterpret_cast<const void*>(static_cast<uintptr_t>(bits));
    p.poll.check = [](const void* subject) {
        uint64_t b = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(subject));
        RoutineHandle h{static_cast<uint32_t>(b >> 32), static_cast<uint32_t>(b)};
        return !h.IsRunning();
    };
    Queue(activeQueues->routine, p);
}
}  // namespace detail

Component* RoutineScheduler::OwnerOf(uint32_t slot) const {
    if (slot == 0 || slot >= slots.size() || !slots[slot].live) return nullptr;
    return dynamic_cast<Component*>(Object::Lookup(owners[slot]));
}

bool RoutineHandle::IsRunning() const {
    RoutineScheduler* s = RoutineScheduler::Current();
    return s && s->IsRunning(*this);
}

RoutineScheduler::RoutineScheduler() : slots(1), owners(1) {
    previous = current;
    current = this;
    detail::activeQueues = &queues;
    for (auto* q : {&queues.frame, &queues.timed, &queues.polled, &queues.end, &queues.routine, &scratch})
        q->reserve(256);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : slots)
        if (s.live && s.frame) s.frame.destroy();
    current = previous;
    detail::activeQueues = previous ? &previous->queues : nullptr;
}

RoutineScheduler* RoutineScheduler::Current() {
    return current;
}

RoutineHandle RoutineScheduler::Start(Component* owner, FrameRoutine routine) {
    FrameRoutine::Handle h = routine.Release();
    if (!h) return {};
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
        owners.push_back({});
    }
    Slot& s = slots[index];
    s.frame = h;
    ++s.generation;
    owners[index] = owner ? owner->id() : ObjectId{};
    if (owner) ++owner->liveRoutines;
    s.running = false;
    s.stopRequested = false;
    s.live = true;
    ++liveCount;
    auto& p = h.promise();
    p.slot = index;
    p.generation = s.generation;
    RoutineHandle handle{index, s.generation};
    Resume(index);
    return IsRunning(handle) ? handle : RoutineHandle{};
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!IsRunning(h)) return;
    Slot& s = slots[h.slot];
    if (s.running) {
        s.stopRequested = true;  // freed once it suspends
        return;
    }
    Free(h.slot);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    if (!owner || liveCount == 0 || owner->liveRoutines == 0) return;
    ObjectId id = owner->id();
    // A street of houses tears down thousands of components: stop at the last of this one's.
    uint32_t left = owner->liveRoutines;
    for (uint32_t index = 1; index < slots.size() && left > 0; ++index) {
        Slot& s = slots[index];
        if (!s.live || owners[index] != id) continue;
        --left;
        if (s.stopRequested) continue;
        if (s.running)
            s.stopRequested = true;
        else
            Free(index);
    }
}

void RoutineScheduler::Resume(uint32_t index) {
    auto frame = slots[index].frame;
    slots[index].running = true;
    {
        // A step is its component's code: its object must not be freed under it.
        const auto* owner = static_cast<const Component*>(Object::Lookup(owners[index]));
        const HookScope hook(owner && owner->hasOwner() ? &owner->gameObject() : nullptr);
        frame.resume();
    }
    Slot& after = slots[index];  // slots may have grown during the step
    after.running = false;
    if (after.stopRequested || frame.done()) Free(index);
}

void RoutineScheduler::Free(uint32_t index) {
    Slot& s = slots[index];
    if (!s.live) return;
    auto frame = s.frame;
    s.frame = {};
    s.live = false;
    s.stopRequested = false;
    ++s.generation;  // queued entries of this routine now read as stale
    --liveCount;
    // The owner may be gone already (a routine that destroyed its own component ends later).
    if (Object* o = Object::Lookup(owners[index])) {
        auto* c = static_cast<Component*>(o);
        if (c->liveRoutines > 0) --c->liveRoutines;
    }
    routineEnded = true;
    freeSlots.push_back(index);
    if (frame) frame.destroy();
}

template <class Ready>
void RoutineScheduler::Drain(std::vector<Entry>& queue, Ready ready) {
    // Drained from a scratch copy so that routines queuing again land in the live queue.
    if (queue.empty()) return;
    scratch.swap(queue);
    queue.clear();
    const size_t n = scratch.size();
    // Large queues outgrow the caches: fetch a frame a few entries ahead.
    const bool prefetch = n > 4096;
    for (size_t i = 0; i < n; ++i) {
        if (prefetch && i + 8 < n) {
            const Slot& ahead = slots[scratch[i + 8].slot];
            if (ahead.frame) __builtin_prefetch(ahead.frame.address());
        }
        const Entry e = scratch[i];
        if (!Current({e.slot, e.generation})) continue;
        // Never an ancestor of the running step.
        if (slots[e.slot].running || !ready(e)) {
            queue.push_back(e);
            continue;
        }
        Resume(e.slot);
    }
    scratch.clear();
}

void RoutineScheduler::WakeWaiters() {
    while (routineEnded && !queues.routine.empty()) {
        routineEnded = false;
        Drain(queues.routine, [&](const Entry& e) {
            const auto& p = slots[e.slot].frame.promise();
            return p.poll.check(p.poll.subject);
        });
    }
    routineEnded = false;
}

void RoutineScheduler::ResumeReady(uint64_t frame, double time) {
    // Routines that ended since the last phase (stopped in Update, say) release their waiters
    // first; then timed waits, polled ones and next-frame waits, none in the frame it began.
    // Every routine that ends on the way releases its waiters right after its queue.
    WakeWaiters();
    Drain(queues.timed,
          [&](const Entry& e) { return e.frame < frame && time >= slots[e.slot].frame.promise().untilTime; });
    WakeWaiters();
    Drain(queues.polled, [&](const Entry& e) {
        const auto& p = slots[e.slot].frame.promise();
        return e.frame < frame && p.poll.check(p.poll.subject);
    });
    WakeWaiters();
    Drain(queues.frame, [&](const Entry& e) { return e.frame < frame; });
    WakeWaiters();
}

void RoutineScheduler::ResumeEndOfFrame(uint64_t frame) {
    // A wait begun during this frame ends after its render.
    Drain(queues.end, [&](const Entry& e) { return e.frame <= frame; });
    WakeWaiters();
}

}  // namespace engine
