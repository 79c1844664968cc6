#include "platform/core/routine_scheduler.h"

#include <array>
#include <cstdlib>
#include <exception>
#include <new>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {
namespace {
RoutineScheduler* current = nullptr;

// Coroutine frames by size class of 64 bytes up to 4 KiB; larger ones go to the heap.
constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClasses = 64;
struct FreeNode {
    FreeNode* next;
};
std::array<FreeNode*, kClasses>& FreeLists() {
    static std::array<FreeNode*, kClasses> lists{};
    return lists;
}
}  // namespace

namespace detail {
uint64_t CurrentFrame() { return Time::frameCount(); }
double CurrentTime() { return Time::timeAsDouble(); }
}  // namespace detail

void* FrameRoutine::promise_type::operator new(std::size_t size) {
    std::size_t cls = (size + kClassSize - 1) / kClassSize;
    if (cls >= kClasses) return ::operator new(size);
    auto& lists = FreeLists();
    if (FreeNode* n = lists[cls]) {
        lists[cls] = n->next;
        return n;
    }
    return ::operator new(cls * kClassSize);
}

void FrameRoutine::promise_type::operator delete(void* p, std::size_t size) {
    std::size_t cls = (size + kClassSize - 1) / kClassSize;
    if (cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = FreeLists()[cls];
    FreeLists()[cls] = n;
}

void FrameRoutine::promise_type::unhandled_exception() {
    Log::Error("A routine threw an exception; the game cannot continue safely");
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
    RoutineScheduler* s = RoutineScheduler::Current();
    Component* owner = waiter.promise().owner;
    if (!s || !owner) return false;
    RoutineHandle child = s->Start(owner, std::move(*this));
    if (!child.IsRunning()) return false;  // ended within its first step: go on at once
    auto& p = waiter.promise();
    p.wait = WaitKind::Routine;
    p.frame = detail::CurrentFrame();
    p.awaited = child;
    return true;
}

bool RoutineHandle::IsRunning() const {
    RoutineScheduler* s = RoutineScheduler::Current();
    return s && s->IsRunning(*this);
}

RoutineScheduler::RoutineScheduler() : slots(1) {
    previous = current;
    current = this;
    active.reserve(1024);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : slots)
        if (s.live && s.frame) s.frame.destroy();
    current = previous;
}

RoutineScheduler* RoutineScheduler::Current() { return current; }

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
    }
    Slot& s = slots[index];
    s.frame = h;
    ++s.generation;
    s.owner = owner ? owner->id() : ObjectId{};
    s.running = false;
    s.stopRequested = false;
    s.live = true;
    h.promise().owner = owner;
    RoutineHandle handle{index, s.generation};
    active.push_back(handle);
    Resume(index);
    return IsRunning(handle) ? handle : RoutineHandle{};
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    if (h.slot == 0 || h.slot >= slots.size()) return false;
    const Slot& s = slots[h.slot];
    return s.live && s.generation == h.generation && !s.stopRequested;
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
    if (!owner) return;
    ObjectId id = owner->id();
    ++iterating;
    for (size_t i = 0; i < active.size(); ++i) {
        RoutineHandle h = active[i];
        if (!IsRunning(h)) continue;
        uint32_t index = h.slot;
        Slot& s = slots[index];
        if (s.owner != id) continue;
        if (s.running)
            s.stopRequested = true;
        else
            Free(index);
    }
    --iterating;
    if (iterating == 0) Compact();
}

bool RoutineScheduler::Ready(const Slot& s, uint64_t frame, double time) const {
    const auto& p = s.frame.promise();
    if (frame <= p.frame) return false;  // never in the frame the wait began
    switch (p.wait) {
        case WaitKind::Frame: return true;
        case WaitKind::Seconds: return time >= p.untilTime;
        case WaitKind::Until:
        case WaitKind::Request: return p.check(p.subject);
        case WaitKind::Routine: return !IsRunning(p.awaited);
        case WaitKind::EndOfFrame: return false;
        case WaitKind::None: return true;
    }
    return false;
}

void RoutineScheduler::Resume(uint32_t index) {
    Slot& s = slots[index];
    auto frame = s.frame;
    frame.promise().wait = WaitKind::None;
    s.running = true;
    frame.resume();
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
    ++s.generation;
    freeSlots.push_back(index);
    ++removedInActive;
    if (frame) frame.destroy();
    // Compact lazily so that freeing many routines stays linear overall.
    if (iterating == 0 && removedInActive * 2 > active.size()) Compact();
}

void RoutineScheduler::Compact() {
    if (removedInActive == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < active.size(); ++r) {
        const RoutineHandle h = active[r];
        const Slot& s = slots[h.slot];
        if (s.live && s.generation == h.generation) active[w++] = h;
    }
    active.resize(w);
    removedInActive = 0;
}

void RoutineScheduler::ResumeReady(uint64_t frame, double time) {
    ++iterating;
    // Routines started during this phase ran their first step already and are not ready.
    size_t n = active.size();
    for (size_t i = 0; i < n; ++i) {
        const RoutineHandle h = active[i];
        uint32_t index = h.slot;
        Slot& s = slots[index];
        if (!s.live || s.generation != h.generation || s.running || s.stopRequested) continue;
        if (!Ready(s, frame, time)) continue;
        Resume(index);
    }
    --iterating;
    if (iterating == 0) Compact();
}

void RoutineScheduler::ResumeEndOfFrame(uint64_t frame) {
    ++iterating;
    size_t n = active.size();
    for (size_t i = 0; i < n; ++i) {
        const RoutineHandle h = active[i];
        uint32_t index = h.slot;
        Slot& s = slots[index];
        if (!s.live || s.generation != h.generation || s.running || s.stopRequested) continue;
        const auto& p = s.frame.promise();
        if (p.wait == WaitKind::EndOfFrame && p.frame <= frame) Resume(index);
    }
    --iterating;
    if (iterating == 0) Compact();
}

}  // namespace engine
